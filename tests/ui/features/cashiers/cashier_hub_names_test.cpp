// The hub's list of cashier names and the figures its cards and detail panel show, on small
// rosters and summaries.
#include "features/cashiers/services/cashier_hub_names.h"
#include "features/cashiers/widgets/cashier_hub_amounts.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Sets just the id and the name and leaves the rest of the entry at the model's defaults, so a
// test that depends on another field, such as isActive, has to set it afterwards. The name is read
// as UTF-8.
CashierAllocationModel rosterEntry(const char* id, const char* name)
{
    CashierAllocationModel e;
    e.id = QString::fromLatin1(id);
    e.cashierName = QString::fromUtf8(name);
    return e;
}

// Takes the net in whole rupees, where the amount tests further down count in paisas. The bill
// count defaults to one, because the naming and ordering cases do not look at it.
CashierSalesSummary summaryOf(const char* name, qint64 netRupees, int bills = 1)
{
    CashierSalesSummary s;
    s.cashierName = QString::fromUtf8(name);
    s.netSales = Money::fromRupees(netRupees);
    s.billCount = bills;
    return s;
}

// name, entry id ("" for a historical card), summary index.
using Row = std::tuple<QString, QString, int>;
// Flattens the cards into tuples that gtest can compare in one step. A card without a roster entry
// yields a null QString, which Qt compares equal to the "" written in the expected rows.
std::vector<Row> rowsOf(const QList<CashierHubName>& cards)
{
    std::vector<Row> rows;
    for (const CashierHubName& c : cards)
        rows.emplace_back(c.name, c.entry ? c.entry->id : QString(), c.summaryIndex);
    return rows;
}

// The last figure of an expected row is a position in the summaries as they were passed in, not
// among the cards. In the first case Bilal is the second card but carries index 1 because his
// summary comes second, and Khalid, third card, carries 0. A roster name without bills carries -1.
TEST(CashierHubNamesTest, RosterFirstThenHistoricalByNet)
{
    struct Case {
        const char* what;
        QList<CashierAllocationModel> roster;
        QList<CashierSalesSummary> summaries;
        // Holds names in lower case. The bills' "KHALID" is hidden by "khalid", so a name is
        // lower-cased before it is looked up here.
        QSet<QString> deleted;
        std::vector<Row> expected;
    };
    const Case cases[] = {
        {"roster in its order, then names with bills only, highest net first",
         {rosterEntry("r1", "Sara"), rosterEntry("r2", "Bilal")},
         {summaryOf("Khalid", 9000), summaryOf("Bilal", 5000), summaryOf("Owner / Main Counter", 1000)},
         {},
         {{"Sara", "r1", -1}, {"Bilal", "r2", 1}, {"Khalid", "", 0}, {"Owner / Main Counter", "", 2}}},
        {"a roster name and bills that differ in case share one card with the roster's spelling",
         {rosterEntry("r1", "Counter Two")},
         {summaryOf("COUNTER TWO", 700)},
         {},
         {{"Counter Two", "r1", 0}}},
        {"names are trimmed before they are compared",
         {rosterEntry("r1", "  Sara ")},
         {summaryOf(" sara", 300)},
         {},
         {{"Sara", "r1", 0}}},
        {"the same trimmed name twice is one card, at the first place, bound to the later entry",
         {rosterEntry("r1", "Ali"), rosterEntry("r2", "Sara"), rosterEntry("r3", "Ali ")},
         {},
         {},
         {{"Ali", "r3", -1}, {"Sara", "r2", -1}}},
        {"a removed name is hidden from the roster and from the bills' names",
         {rosterEntry("r1", "Sara"), rosterEntry("r2", "Bilal")},
         {summaryOf("Bilal", 500), summaryOf("KHALID", 400)},
         {QStringLiteral("bilal"), QStringLiteral("khalid")},
         {{"Sara", "r1", -1}}},
        {"nothing on the roster and no bills: no card", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsOf(cashierHubNames(c.roster, c.summaries, c.deleted)), c.expected);
    }
}

// The totals take no set of removed names. Khalid is not on the roster, yet his bills count: 900 +
// 100 = 1000 rupees and 3 + 2 = 5 bills. The active and stopped counts come from the roster's
// flags alone, so Khalid is in neither.
TEST(CashierHubNamesTest, RemovedNamesStillCountInTheStoreFigures)
{
    QList<CashierAllocationModel> roster{rosterEntry("r1", "Sara"), rosterEntry("r2", "Bilal")};
    roster[1].isActive = false;
    const QList<CashierSalesSummary> summaries{summaryOf("Khalid", 900, 3), summaryOf("Sara", 100, 2)};
    const CashierHubTotals totals = cashierHubTotals(roster, summaries);
    EXPECT_EQ(totals.storeNet, Money::fromRupees(1000));
    EXPECT_EQ(totals.totalBills, 5);
    EXPECT_EQ(totals.activeCount, 1);
    EXPECT_EQ(totals.stoppedCount, 1);
}

// The card's share is held between 0 and 1, while the text keeps the true ratio: 1250 of 1000
// gives 1.0 beside "125.0%", and -100 of 1000 gives 0.0 beside "-10.0%". A store net of zero or
// less gives zero in both, which avoids a division by zero and a share with its sign turned round.
TEST(CashierHubNamesTest, CardShareIsHeldStoreShareIsNot)
{
    struct Case {
        qint64 net;
        qint64 store;
        double cardShare;
        const char* storeShare;
    };
    const Case cases[] = {
        {500, 1000, 0.5, "50.0%"},
        // Other cashiers took more back than they sold: this one out-sells the store.
        {1250, 1000, 1.0, "125.0%"},
        {100, 0, 0.0, "0.0%"},
        {100, -50, 0.0, "0.0%"},
        {-100, 1000, 0.0, "-10.0%"},
        {1, 3, 1.0 / 3, "33.3%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.net << " of " << c.store);
        EXPECT_DOUBLE_EQ(cashierCardShare(Money::fromRupees(c.net), Money::fromRupees(c.store)), c.cardShare);
        EXPECT_EQ(cashierStoreShareText(Money::fromRupees(c.net), Money::fromRupees(c.store)), QString::fromLatin1(c.storeShare));
    }
}

// An exact spelling wins over a match that ignores case. "ALI" finds card 1 although "Ali" stands
// before it, while "aLI" matches neither exactly and takes the first that fits, card 0.
TEST(CashierHubNamesTest, TwoNamesDifferingInCaseEachFindTheirOwnCard)
{
    const QList<CashierHubName> cards = cashierHubNames({rosterEntry("r1", "Ali"), rosterEntry("r2", "ALI")}, {}, {});
    // Stops the test on a mismatch, because the loop below indexes into these cards. The extra
    // parentheses keep the commas inside the braces from being read as macro arguments.
    ASSERT_EQ(rowsOf(cards), (std::vector<Row>{{"Ali", "r1", -1}, {"ALI", "r2", -1}}));
    const struct {
        const char* chosen;
        int card;
    } cases[] = {{"ALI", 1}, {"Ali", 0}, {"ali", 0}, {"aLI", 0}, {"Sara", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(cashierHubCardIndex(cards, QString::fromLatin1(c.chosen)), c.card);
        // A name without a card, here "Sara" with index -1, must yield the first card's name.
        EXPECT_EQ(cashierHubChoice(cards, QString::fromLatin1(c.chosen)), c.card < 0 ? QStringLiteral("Ali") : cards[c.card].name);
    }
}

TEST(CashierHubNamesTest, ChoiceFallsBackToTheFirstCardThenTheOwnersCounter)
{
    const QList<CashierHubName> cards = cashierHubNames({rosterEntry("r1", "Sara"), rosterEntry("r2", "Bilal")}, {}, {});
    // The card's own spelling, so the panel and the sheet find that card and no other.
    EXPECT_EQ(cashierHubChoice(cards, QStringLiteral("BILAL")), QStringLiteral("Bilal"));
    EXPECT_EQ(cashierHubChoice(cards, QStringLiteral("Khalid")), QStringLiteral("Sara"));
    EXPECT_EQ(cashierHubChoice(cards, std::nullopt), QStringLiteral("Sara"));
    // With no cards there is no first one to fall back to, so the hub's choice is empty, whereas
    // the compare choice still names the owner's counter.
    EXPECT_EQ(cashierHubChoice({}, QStringLiteral("Sara")), std::nullopt);
    EXPECT_EQ(cashierCompareChoice({}, QStringLiteral("Sara")), QStringLiteral("Owner / Main Counter"));
    EXPECT_TRUE(isOwnerMainCounterName(QStringLiteral(" owner / main counter ")));
    EXPECT_FALSE(isOwnerMainCounterName(QStringLiteral("Owner")));
}

class CashierHubAmountsTest : public test::AppTest {};

// The hub writes whole rupees with one minus before the symbol, as the cashier papers do.
TEST_F(CashierHubAmountsTest, WholeRupeesOneMinusAndNothingReturnedNone)
{
    struct Case {
        qint64 paisas;
        const char* amount;
        const char* takenOff;
    };
    // An amount of a rupee or more is rounded to whole rupees, so 100050 paisas become "Rs. 1001";
    // a smaller one keeps its paisas, so 40 become "Rs. 0.40" and not zero. The taken-off text
    // uses the absolute amount and puts one minus before it, which is why 50000 and -50000 read
    // the same, and zero gets no minus.
    const Case cases[] = {
        {50000, "Rs. 500", "-Rs. 500"},   {-50000, "-Rs. 500", "-Rs. 500"}, {0, "Rs. 0", "Rs. 0"},
        {100050, "Rs. 1001", "-Rs. 1001"}, {40, "Rs. 0.40", "-Rs. 0.40"},  {-1, "-Rs. 0.01", "-Rs. 0.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paisas);
        EXPECT_EQ(cashierHubAmountText(Money::fromPaisas(c.paisas)), QString::fromLatin1(c.amount));
        EXPECT_EQ(cashierHubTakenOffText(Money::fromPaisas(c.paisas)), QString::fromLatin1(c.takenOff));
    }
}

} // namespace
} // namespace tv
