// The detailed statement of hub parties: its last running balance is the figure the list's
// balance column shows, for every kind of entry, for entries found through the same person's
// other record or a tag, and for a stored opening balance without entries.
#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "features/customers/models/customer_model.h"
#include "features/parties/services/party_statement_assembly.h"
#include "features/parties/services/unified_party_list.h"
#include "features/reports/services/party_statement_report.h"
#include "features/suppliers/models/supplier_model.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using Sub = TransactionSubType;

// Builds a small set of books and checks that a party's detailed statement ends at the same
// balance as the hub list shows. The fixture loads customers, suppliers and entries into one
// PartyLedger; listed() turns them into list items and feeds() hands assemble() each party's
// running rows and balance. Since both sides read the same ledger, a difference points at the
// assembly or the list. The main test also lays the statement out as a report and looks for the
// figures there. Separate tests cover bank accounts and the date range.
TransactionModel entry(const QString& id, Sub sub, qint64 rupees, int day, std::optional<QString> customer, std::optional<QString> supplier,
                       std::optional<QString> notes = {})
{
    TransactionModel t;
    t.id = id;
    t.subType = sub;
    // Derived from the subtype, so an entry can't carry a type that contradicts it.
    t.type = typeOf(sub);
    t.amount = Money::fromRupees(rupees);
    t.customerId = std::move(customer);
    t.supplierId = std::move(supplier);
    t.notes = std::move(notes);
    t.transactionDate = QDateTime(QDate(2026, 3, day), QTime(10, 0));
    t.createdAt = t.transactionDate;
    return t;
}

class PartyStatementAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first test lays out a real report, so the font directory has to be set before that.
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        // The cached balance stands for a stored opening balance; with no entries in the ledger it
        // is the party's whole figure.
        auto customer = [](const char* id, const char* name, const char* phone, qint64 cached) {
            CustomerModel c;
            c.id = id;
            c.name = name;
            c.phoneNumber = phone;
            c.cachedBalance = Money::fromRupees(cached);
            c.createdAt = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
            return c;
        };
        auto supplier = [](const char* id, const char* name, const char* phone, qint64 cached) {
            SupplierModel s;
            s.id = id;
            s.name = name;
            s.phoneNumber = phone;
            s.cachedBalance = Money::fromRupees(cached);
            s.createdAt = QDateTime(QDate(2026, 1, 3), QTime(9, 0));
            return s;
        };
        // Only Kamran's phone occurs twice, here and on s-same below, which makes those two
        // records one person. The others have phones of their own, so no entry crosses over by
        // accident.
        customers = {customer("c-all", "Ali Raza", "0300 1111111", 0), customer("c-open", "Bilal", "0300 2222222", 250),
                     customer("c-same", "Kamran", "0300 3333333", 0), customer("c-none", "Danish", "0300 4444444", 0)};
        suppliers = {supplier("s-all", "Madina Traders", "042 5555555", 0), supplier("s-open", "Green Mart", "042 6666666", -400),
                     supplier("s-same", "Kamran Store", "0300 3333333", 0), supplier("s-tag", "Noor Foods", "042 7777777", 0)};
        QList<LedgerParty> c, s;
        for (const auto& x : customers)
            c.append(x.toLedgerParty());
        for (const auto& x : suppliers)
            s.append(x.toLedgerParty());
        ledger.setParties(PartyKind::customer, c);
        ledger.setParties(PartyKind::supplier, s);
        // The entry that carries this tag has neither a customer nor a supplier id, so the notes
        // are the only way from it to s-tag.
        const QString tag = PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("paid for flour"), {"supplier", "s-tag", "Noor Foods"});
        ledger.setEntries({
            // Every entry type on a customer and on a supplier.
            entry("e1", Sub::creditEntry, 1000, 1, "c-all", {}), entry("e2", Sub::paymentReceived, 300, 2, "c-all", {}),
            entry("e3", Sub::debitEntry, 150, 3, "c-all", {}), entry("e4", Sub::paymentGiven, 75, 4, "c-all", {}),
            entry("e5", Sub::creditEntry, 5000, 1, {}, "s-all"), entry("e6", Sub::debitEntry, 1200, 2, {}, "s-all"),
            entry("e7", Sub::paymentReceived, 40, 3, {}, "s-all"), entry("e8", Sub::paymentGiven, 60, 4, {}, "s-all"),
            // Kamran is one person with a customer and a supplier record (the same phone):
            // what was booked on his customer record belongs to his supplier ledger too.
            entry("e9", Sub::creditEntry, 700, 5, "c-same", {}), entry("e10", Sub::debitEntry, 2000, 6, {}, "s-same"),
            // Found by the party tag in the notes alone.
            entry("e11", Sub::creditEntry, 900, 7, {}, {}, tag),
        });
    }

    // The list gets pointers to the fixture's own members and a fixed time after every entry, so
    // the outcome doesn't depend on the day the test runs.
    QList<UnifiedPartyItem> listed(const QString& tab)
    {
        UnifiedPartyList list;
        list.rebuild(tab, {&customers, &suppliers, &banks, &ledger, {}, QDateTime(QDate(2026, 6, 1), QTime(0, 0))});
        return list.query({}, PartyFilterType::all, PartySortType::nameAZ);
    }

    // Each party's feed as the books read it: the engine's rules over the whole fixture.
    party_statement_assembly::FeedOf feeds(const QDateTime& now = QDateTime(QDate(2026, 6, 1), QTime(0, 0)))
    {
        // The function returned reads the ledger through this, so it must not outlive the fixture.
        // Rows and balance are asked for with the same kind and id, which keeps both halves of a
        // feed about one party.
        return [this, now](PartyKind kind, const QString& id) { return party_feed::Feed{ledger.runningBalanceOf(kind, id, now), ledger.balanceOf(kind, id)}; };
    }

    QList<CustomerModel> customers;
    QList<SupplierModel> suppliers;
    // No entry refers to this account; its 900 comes from the bank record alone.
    QList<BankParty> banks{BankParty{"b1", "biz", "Meezan Bank", "0123", "MEZN", {}, {}, Money::fromRupees(900)}};
    PartyLedger ledger;
};

TEST_F(PartyStatementAssemblyTest, LastRunningBalanceIsTheBalanceColumn)
{
    struct Row {
        const char* what;
        QString id;
        qint64 rupees;     // the list's balance column
        int entries;       // rows the statement gets
    };
    // The sums spell out each entry's effect. For c-all, 1000 - 300 - 150 + 75 gives 625; for
    // s-all, 5000 - 1200 - 40 + 60 gives 3820. Kamran's two entries give 2700 on his customer
    // record and -2700 on his supplier record, since the sign turns with the side it is seen from.
    // A stored opening balance without entries still takes one row, while a party with neither
    // gets none.
    const Row rows[] = {
        {"customer, every entry type", "c-all", 1000 - 300 - 150 + 75, 4},
        {"customer, stored opening balance, no entries", "c-open", 250, 1},
        // What the business owes his supplier side counts as owed to him as a customer too.
        {"customer, entries of the same person's supplier record", "c-same", 700 + 2000, 2},
        {"customer without entries or balance", "c-none", 0, 0},
        {"supplier, every entry type", "s-all", 5000 - 1200 - 40 + 60, 4},
        {"supplier, stored opening balance, no entries", "s-open", -400, 1},
        {"supplier, entries of the same person's customer record", "s-same", -(700 + 2000), 2},
        {"supplier found by a tag in the notes", "s-tag", 900, 1},
    };
    QList<UnifiedPartyItem> all = listed(UnifiedPartyList::kAll);
    // Statements come back in the order of the items, one for each. The lookup below depends on
    // it, because it finds the item by id and uses its position to pick the statement.
    const QList<PartyStatementParty> statements = party_statement_assembly::assemble(all, feeds());
    ASSERT_EQ(statements.size(), all.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto at = std::find_if(all.begin(), all.end(), [&](const UnifiedPartyItem& i) { return i.id == row.id; });
        ASSERT_NE(at, all.end());
        const PartyStatementParty& s = statements[int(at - all.begin())];
        EXPECT_EQ(at->balance, Money::fromRupees(row.rupees)) << "the list's figure";
        EXPECT_EQ(s.balance, at->balance);
        // Stops the test here on a wrong count, so first() below is never called on an empty list
        // that should have had rows.
        ASSERT_EQ(s.transactions.size(), row.entries);
        // A party without entries or balance has no top row to compare or to look for in print.
        if (row.entries == 0)
            continue;
        EXPECT_EQ(s.transactions.first().runningBalance, at->balance) << "newest row ends at the balance column";
        // Equal dates are accepted, so entries of the same moment don't break the newest-first
        // rule.
        for (int i = 1; i < s.transactions.size(); ++i)
            EXPECT_LE(s.transactions[i].transaction.transactionDate, s.transactions[i - 1].transaction.transactionDate) << "newest first";
        // And so it prints: the top row's balance cell matches the net balance line.
        const QString currency = QStringLiteral("Rs");
        // The range runs from 2000 to June 2026 and so covers every entry of the fixture; no row
        // can drop out because of its date.
        PartyStatementLayout in{"Shop", currency, {s}, {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 6, 1), QTime(0, 0))}};
        const ReportDocument doc = party_statement::layout(ReportKit(reportTheme()), in);
        // The cell's text is made by the report's own function, so the search depends on the
        // figure and not on a second copy of its format.
        const QString top = party_statement::runningBalanceText(s, s.transactions.first().runningBalance, currency);
        EXPECT_TRUE(doc.findText(0, top)) << top.toStdString();
        // The net balance line carries no sign and groups thousands in the English way: -400 is
        // looked for as "Rs 400", 3820 as "Rs 3,820".
        EXPECT_TRUE(doc.findText(0, QStringLiteral("Net Balance: Rs %1").arg(QLocale(QLocale::English).toString(std::abs(row.rupees)))));
    }
}

TEST_F(PartyStatementAssemblyTest, BankAccountsCarryTheirBalanceWithoutEntries)
{
    const QList<PartyStatementParty> s = party_statement_assembly::assemble(listed(UnifiedPartyList::kBanks), feeds());
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].type, "Bank");
    EXPECT_EQ(s[0].balance, Money::fromRupees(900));
    EXPECT_TRUE(s[0].transactions.isEmpty());
}

TEST(PartyReportRange, ChosenDates)
{
    // The time of 15:30 tells an end taken from now, which keeps its time, from a chosen date,
    // which becomes midnight.
    const QDateTime now(QDate(2026, 5, 20), QTime(15, 30));
    const QDateTime y2000(QDate(2000, 1, 1), QTime(0, 0));
    struct Row {
        const char* what;
        std::optional<QDate> from, to;
        std::optional<ReportDateRange> range;
    };
    // A missing side is filled in only if the other one is given; with both missing there is no
    // range at all. Dates in reverse order, 9 April to 1 April, are neither swapped nor dropped.
    const Row rows[] = {
        {"no dates: no range", {}, {}, std::nullopt},
        {"only a to-date: from 2000", {}, QDate(2026, 3, 31), ReportDateRange{y2000, QDateTime(QDate(2026, 3, 31), QTime(0, 0))}},
        {"only a from-date: to now", QDate(2026, 3, 1), {}, ReportDateRange{QDateTime(QDate(2026, 3, 1), QTime(0, 0)), now}},
        {"from after to is kept", QDate(2026, 4, 9), QDate(2026, 4, 1),
         ReportDateRange{QDateTime(QDate(2026, 4, 9), QTime(0, 0)), QDateTime(QDate(2026, 4, 1), QTime(0, 0))}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(party_statement_assembly::chosenRange(row.from, row.to, now), row.range);
    }
    // Where a range is required, no choice means everything from 2000 up to now.
    EXPECT_EQ(party_statement_assembly::rangeOrAll(std::nullopt, now), (ReportDateRange{y2000, now}));
}

} // namespace
} // namespace tv
