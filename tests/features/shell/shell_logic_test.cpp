// The frame's rules that need no window: which sidebar entry is lit, how a scan reads, when
// keys make a code, and what the search finds.
#include "core/utils/parsed_barcode_scan.h"
#include "core/utils/wedge_scan_buffer.h"
#include "features/shell/models/page_frames.h"
#include "features/shell/models/sidebar_entries.h"
#include "features/shell/services/search_index.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Gathers the labels of the route entries that are lit for currentRoute, in sidebar order. Entries
// of another kind are passed over before the highlight rule is asked about their route.
QStringList lit(const QString& currentRoute)
{
    QStringList out;
    for (const SidebarEntry& e : sidebarEntries())
        if (e.kind == SidebarItemKind::route && isSidebarRouteHighlighted(e.route, currentRoute))
            out << e.label;
    return out;
}

// The whole list of lit labels is compared, so an entry lit by mistake fails a row just as a
// missing one does. The query counts: "/party?tab=banks" lights the banks entry while plain
// "/party" lights nothing, and "/customers" loses its light once "?x=1" follows it.
TEST(SidebarHighlight, EachCurrentRouteLightsExactlyItsEntries)
{
    const struct {
        const char* current;
        QStringList expected;
    } rows[] = {
        {"/party?tab=banks", {"Banks / Accounts"}},
        {"/party", {}},
        {"/dashboard", {"Dashboard"}},
        {"/pos-settings", {"POS Billing"}},
        {"/customers", {"Customers"}},
        {"/staff_book", {"Staff & Payroll"}},
        {"/customers?x=1", {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(lit(r.current), r.expected) << r.current;
}

// The comparison is by order too, so moving one of these entries in the sidebar past another also
// fails here.
TEST(SidebarEntries, OwnerOnlyEntriesAreTheCashierHubMultiDeviceAndBackup)
{
    QStringList ownerOnly;
    for (const SidebarEntry& e : sidebarEntries())
        if (e.ownerOnly)
            ownerOnly << e.label;
    EXPECT_EQ(ownerOnly, (QStringList{"Cashier Hub", "Multi-Device Sync", "Backup"}));
}

TEST(ParsedBarcodeScan, QuantityPrefixesAndPlainCodes)
{
    const struct {
        const char* raw;
        const char* code;
        double quantity;
    } rows[] = {
        {"3*8964000123456", "8964000123456", 3},
        {"2.5 x 8964000123456", "8964000123456", 2.5},
        {"2.5X ABC", "ABC", 2.5},
        {"0*8964000123456", "0*8964000123456", 1},
        {"  INV-1042 ", "INV-1042", 1},
        {"3*", "3*", 1},
    };
    for (const auto& r : rows) {
        const auto p = ParsedBarcodeScan::parse(QString::fromLatin1(r.raw));
        EXPECT_EQ(p.initialBarcode, r.code) << r.raw;
        EXPECT_DOUBLE_EQ(p.quantity, r.quantity) << r.raw;
    }
}

TEST(WedgeScanBuffer, ScannerSpeedMakesACodeAndTypingSpeedDoesNot)
{
    const QDateTime t0 = QDateTime::fromString("2024-03-05T10:00:00", Qt::ISODate);
    // Plays a text into a new buffer, one character every stepMs, and returns what Enter makes of
    // it.
    const auto typed = [&](const QString& text, int stepMs, int enterAfterMs) {
        WedgeScanBuffer b;
        QDateTime at = t0;
        for (QChar c : text) {
            b.addCharacter(QString(c), at);
            at = at.addMSecs(stepMs);
        }
        // After the loop, at already stands one step past the last character, so that step is
        // taken off again. For "8964" with 10 and 400, the last character falls at 30 ms, at is 40
        // ms and Enter comes at 430 ms, which is 400 after the character.
        return b.finish(at.addMSecs(enterAfterMs - stepMs));
    };
    EXPECT_EQ(typed("8964000123456", 10, 10), QString("8964000123456"));
    EXPECT_EQ(typed("X", 10, 10), std::nullopt) << "one character is no code";
    EXPECT_EQ(typed("8964", 10, 400), std::nullopt) << "Enter too long after the last character";
    // A pause of more than 200 ms starts again: only what came after it is the code.
    WedgeScanBuffer b;
    b.addCharacter("a", t0);
    b.addCharacter("b", t0.addMSecs(300));
    b.addCharacter("c", t0.addMSecs(310));
    EXPECT_EQ(b.finish(t0.addMSecs(320)), QString("bc"));
}

TEST(WedgeScanBuffer, EnterAndKeysWithoutACharacterCountForThePause)
{
    const QDateTime t0 = QDateTime::fromString("2024-03-05T10:00:00", Qt::ISODate);
    // Enter 250 ms after the last character: a person typing, whose pause empties the buffer.
    WedgeScanBuffer late;
    late.addCharacter("1", t0);
    late.addCharacter("2", t0.addMSecs(20));
    EXPECT_EQ(late.finish(t0.addMSecs(270)), std::nullopt);
    // A Shift between two characters keeps the run going, each gap under 200 ms.
    WedgeScanBuffer shifted;
    shifted.addCharacter("a", t0);
    // Without this key the gap from "a" to "B" would be 300 ms and "a" would be lost. The key at
    // 150 ms splits it into two gaps of 150.
    shifted.addOtherKey(t0.addMSecs(150));
    shifted.addCharacter("B", t0.addMSecs(300));
    EXPECT_EQ(shifted.finish(t0.addMSecs(310)), QString("aB"));
    // A key without a character after a long pause starts again as well.
    WedgeScanBuffer paused;
    paused.addCharacter("a", t0);
    paused.addCharacter("b", t0.addMSecs(10));
    // This key comes 240 ms after "b", while "c" follows it by only 10 ms. The key itself must
    // therefore empty the buffer; if it merely moved the time on, the result would be "abcd".
    paused.addOtherKey(t0.addMSecs(250));
    paused.addCharacter("c", t0.addMSecs(260));
    paused.addCharacter("d", t0.addMSecs(270));
    EXPECT_EQ(paused.finish(t0.addMSecs(280)), QString("cd"));
}

// Two kinds of nothing are told apart here: the dashboard has a frame without a title, while the
// login page has no frame at all. A page name is turned into words by dropping "Screen" and
// splitting at capitals, with a run such as "POS" kept together.
TEST(PageFrames, TitlesFollowTheirArgumentsAndUnknownPagesReadAsWords)
{
    EXPECT_EQ(pageFrameFor("PartyScreen", {{"initialTab", 2}})->currentRoute, "/party?tab=banks");
    EXPECT_EQ(pageFrameFor("PartyScreen", {{"initialTab", 0}})->title, QString("Party Ledger"));
    EXPECT_EQ(pageFrameFor("AddExpenseEntryScreen", {{"isCashIn", true}})->title, QString("Record Cash In"));
    EXPECT_FALSE(pageFrameFor("DashboardScreen", {})->title) << "the dashboard greets";
    EXPECT_FALSE(pageFrameFor("LoginScreen", {})) << "sign-in stands outside the frame";
    EXPECT_EQ(readablePageTitle("AdminLoginScreen"), "Admin Login");
    EXPECT_EQ(readablePageTitle("POSPaymentScreen"), "POS Payment");
}

// The index is given the addresses of the two lists, so they are declared before it and outlive
// it. Search results are positions in these lists, which means that reordering the rows below
// changes the expected numbers.
class SearchIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        customers = {{"c1", "Corner Store", "03001234567"}, {"c2", "Ali Raza", "03215550199"}, {"c3", "Khalid", "0333 7750 12"}};
        entries = {
            {QString("c1"), Money::fromRupees(1500), "credit_entry", QString("sugar 50 kg"), QDate(2024, 3, 5)},
            {QString("c2"), Money::fromRupees(250), "payment_received", std::nullopt, QDate(2024, 3, 5)},
            {QString("c9"), *Money::fromDouble(50.4), "debit_entry", QString("Old Stock"), QDate(2024, 3, 6)},
            {std::nullopt, *Money::fromDouble(12.5), "debit_entry", QString("tea"), QDate(2024, 3, 7)},
        };
        index.setCustomers(&customers);
        index.setEntries(&entries);
    }
    QList<SearchCustomer> customers;
    QList<SearchEntry> entries;
    SearchIndex index;
};

TEST_F(SearchIndexTest, MatchesByTheRulesOfEachField)
{
    const struct {
        const char* query;
        QVector<int> customers;
        QVector<int> entries;
    } rows[] = {
        {"STORE", {0}, {}},          // case ignored in names
        {"50", {1, 2}, {0, 1, 2}},   // 1500, 250, 50.4 shown as 50; phones holding 50
        {"12.5", {}, {}},            // amounts have no decimals
        {" ", {0, 1, 2}, {0, 2}},    // a blank in a name, a phone or a note
        {"stock", {}, {2}},
        {"0321", {1}, {}},
        {"zzz", {}, {}},
        {"13", {}, {3}},             // 12.5 rounds to 13
    };
    for (const auto& r : rows) {
        // Each row gets its own index, so that no earlier query can narrow the result. Queries
        // that follow one another on one index are tested separately below.
        SearchIndex fresh;
        fresh.setCustomers(&customers);
        fresh.setEntries(&entries);
        const auto m = fresh.search(QString::fromLatin1(r.query));
        EXPECT_EQ(m.customers, r.customers) << '"' << r.query << '"';
        EXPECT_EQ(m.entries, r.entries) << '"' << r.query << '"';
    }
}

// Each longer query must stay right when it follows a shorter one. "a" does not continue "sto",
// and neither of its customers, 1 and 2, matched "s", so searching only within the earlier matches
// would lose both.
TEST_F(SearchIndexTest, TypingOnNarrowsAndDeletingWidensAgain)
{
    EXPECT_EQ(index.search("s").customers, (QVector<int>{0}));
    EXPECT_EQ(index.search("st").entries, (QVector<int>{2}));
    EXPECT_EQ(index.search("sto").entries, (QVector<int>{2}));
    EXPECT_EQ(index.search("a").customers, (QVector<int>{1, 2})) << "a shorter query is searched afresh";
    EXPECT_EQ(index.search("sugar 50").entries, (QVector<int>{0}));
}

// A null list stands for one that has not arrived. The customers must still be found by their
// phones, and the entries set in SetUp must no longer appear.
TEST_F(SearchIndexTest, AListStillLoadingContributesNothing)
{
    index.setEntries(nullptr);
    const auto m = index.search("50");
    EXPECT_EQ(m.customers, (QVector<int>{1, 2}));
    EXPECT_TRUE(m.entries.isEmpty());
}

} // namespace
} // namespace tv
