// Which cash-book entries belong to a bank account, and its balance, statement and totals.
#include "features/banks/services/bank_ledger.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Builds an account whose cachedBalance is its opening balance in whole rupees, the figure the
// ledger starts counting from.
BankAccountModel bank(const QString& id, const QString& name, qint64 opening)
{
    BankAccountModel b;
    b.id = id;
    b.businessId = "biz";
    b.bankName = name;
    b.cachedBalance = Money::fromRupees(opening);
    return b;
}

// Builds a cash entry from the fields that decide ownership. Without a party the category has to
// decide, and the day within March 2026 gives the date order.
CashEntryModel entry(const QString& id, CashDirection direction, qint64 amount, std::optional<QString> category,
                     std::optional<QString> partyType = {}, std::optional<QString> partyId = {}, int day = 1)
{
    CashEntryModel e;
    e.id = id;
    e.businessId = "biz";
    e.direction = direction;
    e.amount = Money::fromRupees(amount);
    e.category = std::move(category);
    e.partyType = std::move(partyType);
    e.partyId = std::move(partyId);
    e.entryDate = QDateTime(QDate(2026, 3, day), QTime(0, 0));
    e.createdAt = e.entryDate;
    return e;
}

QStringList ids(const QList<CashEntryModel>& entries)
{
    QStringList out;
    for (const CashEntryModel& e : entries)
        out << e.id;
    return out;
}

constexpr auto in = CashDirection::cashIn;
constexpr auto out = CashDirection::cashOut;

// A bank named as party settles the matter by its id. With no party the category is matched
// against the account names, ignoring case and outer blanks, and an entry of a customer is left
// out even if its party id happens to be an account's.
TEST(BankLedgerTest, EntriesBelongByPartyOrByCategory)
{
    // The names are chosen to collide: one has blanks around it, one begins with another's name,
    // and two differ only in case.
    const QList<BankAccountModel> banks{bank("hbl", " HBL ", 1000), bank("hbl2", "HBL Islamic", 0), bank("mzn", "Meezan", 0),
                                        bank("mzn2", "meezan", 0)};
    struct Case {
        const char* what;
        CashEntryModel e;
        bool toHbl;
        bool toHblIslamic;
    };
    const Case cases[] = {
        {"named as party, any category", entry("1", in, 10, "Sales", "bank", "hbl"), true, false},
        {"em dash category, any case", entry("2", in, 10, QString::fromUtf8("BANK \u2014 hbl")), true, false},
        {"hyphen category", entry("3", out, 10, " bank - HBL "), true, false},
        {"the bare name", entry("4", in, 10, "hbl"), true, false},
        // A category two accounts answer to is neither's: it stays in the till.
        {"another account whose name begins with it", entry("5", in, 10, "Bank - HBL Islamic"), false, false},
        {"the one account of a longer name", entry("9", in, 10, "HBL Islamic"), false, true},
        {"another bank as party, no category", entry("6", in, 10, std::nullopt, "bank", "mzn"), false, false},
        {"a customer's entry", entry("7", in, 10, "Ali", "customer", "hbl"), false, false},
        {"a name that only contains it", entry("8", in, 10, "Sales via HBL"), false, false},
        {"a bank as party without its id", entry("10", in, 10, "HBL", "bank", ""), false, false},
    };
    // The entries go in together, as the rules depend on the whole set of accounts and the result
    // must keep this order.
    QList<CashEntryModel> combined;
    for (const Case& c : cases)
        combined << c.e;
    const QStringList hbl = ids(BankLedger::entriesOf("hbl", banks, combined));
    const QStringList islamic = ids(BankLedger::entriesOf("hbl2", banks, combined));
    // Entry 5 is expected in neither list, whereas entry 9, with the bare longer name, belongs to
    // hbl2. Entry 10 has a bank as party but no id, and its category HBL is not used as a
    // substitute.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hbl.contains(c.e.id), c.toHbl);
        EXPECT_EQ(islamic.contains(c.e.id), c.toHblIslamic);
    }
    EXPECT_EQ(hbl, (QStringList{"1", "2", "3", "4"})) << "in the combined list's order";
    EXPECT_EQ(ids(BankLedger::entriesOf("gone", banks, combined)), QStringList{}) << "an unknown id matches no category";
    // Since the name matches both accounts equally, counting the entry for one of them would be a
    // guess, and counting it for both would double the money.
    const QList<CashEntryModel> twoOfOneName{entry("m", in, 10, "Bank - Meezan"), entry("n", in, 10, "meezan")};
    EXPECT_EQ(ids(BankLedger::entriesOf("mzn", banks, twoOfOneName)), QStringList{}) << "two accounts of one name share nothing";
    EXPECT_EQ(ids(BankLedger::entriesOf("mzn2", banks, twoOfOneName)), QStringList{});
}

// The opening balance is the base for an account's balance, its statement and the totals over
// several accounts.
TEST(BankLedgerTest, BalanceAndStatementStartFromTheOpeningBalance)
{
    const QList<BankAccountModel> banks{bank("hbl", "HBL", 1000), bank("mzn", "Meezan", 250)};
    // Newest first, as the combined list holds them.
    const QList<CashEntryModel> combined{entry("out", out, 200, std::nullopt, "bank", "hbl", 5),
                                         entry("in", in, 500, std::nullopt, "bank", "hbl", 2),
                                         entry("m", in, 50, "Bank - Meezan", {}, {}, 3)};
    const auto hbl = BankLedger::entriesOf("hbl", banks, combined);
    // 1000 opening + 500 in - 200 out = 1300; the Meezan entry of 50 between them is not counted.
    EXPECT_EQ(BankLedger::balance(BankLedger::openingOf("hbl", banks), hbl), Money::fromRupees(1300));
    // Lines come newest first, but the running balance is built from the oldest: 1000 + 500 = 1500
    // on day 2, then 1500 - 200 = 1300 on day 5. The first line therefore equals the account's
    // balance.
    const auto lines = BankLedger::statement(BankLedger::openingOf("hbl", banks), hbl);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].entry.id, "out");
    EXPECT_EQ(lines[0].runningBalance, Money::fromRupees(1300));
    EXPECT_EQ(lines[1].entry.id, "in");
    EXPECT_EQ(lines[1].runningBalance, Money::fromRupees(1500));

    // The statement sorts by date itself, whatever order it is handed.
    const auto reversed = BankLedger::statement(Money::fromRupees(1000), {hbl[1], hbl[0]});
    EXPECT_EQ(reversed, lines);

    // An account without entries has an empty statement and keeps its opening balance of 700.
    const auto none = BankLedger::entriesOf("idle", {bank("idle", "Askari", 700)}, combined);
    EXPECT_TRUE(BankLedger::statement(Money::fromRupees(700), none).isEmpty());
    EXPECT_EQ(BankLedger::balance(BankLedger::openingOf("idle", {bank("idle", "Askari", 700)}), none), Money::fromRupees(700));
    // An unknown account opens at zero, not with an error.
    EXPECT_EQ(BankLedger::openingOf("unknown", banks), Money());

    const auto balances = BankLedger::balances(banks, combined);
    EXPECT_EQ(balances.value("hbl"), Money::fromRupees(1300));
    // 250 opening + 50 in = 300.
    EXPECT_EQ(balances.value("mzn"), Money::fromRupees(300));

    const BankNetBalance net = BankLedger::net(banks, combined);
    // The two balances add up: 1300 + 300 = 1600.
    EXPECT_EQ(net.totalBalance, Money::fromRupees(1600));
    // Money in counts the incoming entries alone, 500 + 50 = 550; neither the opening balances nor
    // the 200 paid out enter into it.
    EXPECT_EQ(net.totalCashIn, Money::fromRupees(550));
    // Without accounts the totals are zero, even though the cash book still holds entries.
    EXPECT_EQ(BankLedger::net(QList<BankAccountModel>{}, combined), BankNetBalance{});
    EXPECT_EQ(BankLedger::net(std::nullopt, combined), BankNetBalance{}) << "not loaded yet";
}

} // namespace
} // namespace tv
