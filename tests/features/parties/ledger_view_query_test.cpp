// The entries a party's ledger lists: search in the raw notes or the amount as a decimal, the
// date range to the last second of its end day, and the four orders; and what the ledger-book
// report is handed.
#include "features/parties/services/ledger_report_request.h"
#include "features/parties/services/ledger_view_query.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Counted amount and running balance both start as the signed amount; a test that cares about
// balances overwrites them. The amount is dereferenced unchecked, so pass one that Money can hold.
LedgerRow ledgerRow(const char* id, double amount, QDateTime date, std::optional<QString> notes = {},
                    TransactionSubType subType = TransactionSubType::creditEntry, std::optional<QDateTime> created = {})
{
    TransactionModel t;
    t.id = QString::fromLatin1(id);
    t.amount = *Money::fromDouble(amount);
    t.subType = subType;
    t.transactionDate = date;
    t.notes = notes;
    t.createdAt = created;
    return {t, t.signedAmount(), t.signedAmount()};
}

// A moment in March 2024, noon unless told otherwise, so rows can differ by day alone or down to
// the millisecond.
QDateTime at(int day, int h = 12, int m = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(h, m, s, ms));
}

QString ids(const QList<LedgerRow>& rows)
{
    QStringList out;
    for (const LedgerRow& r : rows)
        out << r.transaction.id;
    return out.join(u',');
}

// The rows hold two near ties on purpose. c and d are half a second apart around the end of 3
// March, and e and f share a date and differ in creation time. The list is not in newest-first
// order as written (c stands before d, e before f), so the default query has to sort it.
const QList<LedgerRow> kRows{
    ledgerRow("a", 500, at(5), QStringLiteral("Sugar [Party:supplier:s1:Bilal Traders]")),
    ledgerRow("b", 1500, at(4), QStringLiteral("rice")),
    ledgerRow("c", 2500.75, at(3, 23, 59, 59, 0)),
    ledgerRow("d", 80, at(3, 23, 59, 59, 500), QStringLiteral("Tea 500g")),
    ledgerRow("e", 80, at(2), std::nullopt, TransactionSubType::paymentReceived, at(2, 13)),
    ledgerRow("f", 120, at(2), QStringLiteral("-"), TransactionSubType::paymentReceived, at(2, 14)),
};

TEST(LedgerViewQueryTest, ListedRowsBySearchDatesAndOrder)
{
    struct Row {
        const char* what;
        LedgerViewQuery query;
        const char* ids;
    };
    // Amounts are searched as decimal text: 1500 reads 1500.0 and so contains 500, while 120.0
    // does not contain 80.0. Oldest is the exact reverse of newest, ties included. The two amount
    // orders are not mirror images: d and e, both 80, stay d before e either way.
    const Row rows[] = {
        {"nothing set: newest first, same date by creation", {}, "a,b,d,c,f,e"},
        {"500 finds 500.0, 1500.0, 2500.75 and notes with 500", {.search = QStringLiteral("500")}, "a,b,d,c"},
        {"whole amounts read with .0", {.search = QStringLiteral("80.0")}, "d,e"},
        {"the raw notes, tags included, without letter case", {.search = QStringLiteral("bilal")}, "a"},
        {"the search is not trimmed", {.search = QStringLiteral(" rice")}, ""},
        {"start day from midnight", {.startDate = QDate(2024, 3, 4)}, "a,b"},
        {"end day up to 23:59:59, not the half second after",
         {.endDate = QDate(2024, 3, 3)}, "c,f,e"},
        {"start after end leaves nothing", {.startDate = QDate(2024, 3, 5), .endDate = QDate(2024, 3, 4)}, ""},
        {"oldest first, same date by creation", {.sort = LedgerSort::oldest}, "e,f,c,d,b,a"},
        {"highest amount first", {.sort = LedgerSort::highest}, "c,b,a,f,d,e"},
        {"lowest amount first", {.sort = LedgerSort::lowest}, "d,e,f,a,b,c"},
    };
    for (const Row& row : rows) {
        LedgerViewQuery q = row.query;
        EXPECT_EQ(ids(q.visibleRows(kRows)), QString::fromLatin1(row.ids)) << row.what;
    }
    // Search is left out of narrows(), while an order other than the default or a date bound
    // counts.
    EXPECT_FALSE(LedgerViewQuery{.search = QStringLiteral("x")}.narrows()) << "a search alone does not light the filter";
    EXPECT_TRUE(LedgerViewQuery{.sort = LedgerSort::oldest}.narrows());
    EXPECT_TRUE(LedgerViewQuery{.endDate = QDate(2024, 1, 1)}.narrows());
}

// A running balance belongs to the entry's place in time, so reordering must carry it along and
// not add it up again. The rows get 0, 10, 20 and so on before sorting, which makes a recomputed
// or swapped balance show up.
TEST(LedgerViewQueryTest, SortingKeepsEachRowsRunningBalance)
{
    QList<LedgerRow> rows = kRows;
    for (int i = 0; i < rows.size(); ++i)
        rows[i].runningBalance = Money::fromRupees(i * 10);
    for (const LedgerRow& r : LedgerViewQuery{.sort = LedgerSort::highest}.visibleRows(rows)) {
        // Rows are paired by id because their positions change with the order.
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const LedgerRow& o) { return o.transaction.id == r.transaction.id; });
        EXPECT_EQ(r.runningBalance, same->runningBalance) << r.transaction.id.toStdString();
    }
}

// The ledger open here is Ali's, so a row whose tag points to supplier s1 takes that supplier's
// name, and a row without a party tag falls back to Ali. Tags are cut from the note before what is
// left goes into brackets: "rice [Category:Sales]" gives "rice".
TEST(LedgerReportRequestTest, RowsNamedByTheOtherSideWithTheUserNote)
{
    const PartyNameMaps names{.customers = {{"c1", "Ali"}}, .suppliers = {{"s1", "Bilal Traders"}}, .banks = {}};
    const QList<LedgerRow> listed{
        ledgerRow("a", 500, at(5), QStringLiteral("Sugar [Party:supplier:s1:Bilal Traders]")),
        ledgerRow("b", 100, at(1), QStringLiteral("[Party:supplier:s1:Bilal Traders]")),
        ledgerRow("c", 100, at(9), QStringLiteral("-")),
        ledgerRow("d", 100, at(3), QStringLiteral("rice [Category:Sales]")),
    };
    const LedgerReportRequest r = LedgerReportRequest::build(PartyKind::customer, QStringLiteral("c1"), QStringLiteral("Ali"), listed, names);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[0].partyName, "Supplier: Bilal Traders (Sugar)");
    EXPECT_EQ(r.rows[1].partyName, "Supplier: Bilal Traders") << "notes of only a tag add nothing";
    EXPECT_EQ(r.rows[2].partyName, "Ali") << "a note of \"-\" adds nothing";
    EXPECT_EQ(r.rows[3].partyName, "Ali (rice)");
    EXPECT_EQ(r.periodStart, at(1)) << "the period spans the rows whatever their order";
    EXPECT_EQ(r.periodEnd, at(9));
    EXPECT_EQ(r.title, "Ali (Customer)");
    EXPECT_EQ(r.rows[2].row.transaction.id, "c") << "in the order listed";

    // The balance the book states is the one after the latest listed entry, whatever the order.
    QList<LedgerRow> balanced = listed;
    // The rows get 100, 200, 300 and 400. Row c is third in the list but dated the 9th, so 300 is
    // expected and not the 400 of the last row.
    for (int i = 0; i < balanced.size(); ++i)
        balanced[i].runningBalance = Money::fromRupees(100 * (i + 1));
    EXPECT_EQ(LedgerReportRequest::build(PartyKind::customer, QStringLiteral("c1"), QStringLiteral("Ali"), balanced, names).balance,
              Money::fromRupees(300)) << "row c, dated last";

    // With no rows there are no dates to span, so the period runs back 3650 days from the given
    // moment. Passing now in keeps the check exact.
    const QDateTime now = at(10);
    const LedgerReportRequest empty = LedgerReportRequest::build(PartyKind::supplier, QStringLiteral("s1"), QStringLiteral("Bilal"), {}, names, now);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.periodEnd, now);
    EXPECT_EQ(empty.periodStart, now.addDays(-3650));
    EXPECT_EQ(empty.title, "Bilal (Supplier)");
}

} // namespace
} // namespace tv
