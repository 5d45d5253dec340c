// The hub's period read from the books by SQL, held to the totals the ledger's own rule
// (ledger_totals::report) gives over the stores' lists of the same rows, and the period's bills
// with their summary line.
#include "features/reports/data/period_rows.h"
#include "features/reports/state/period_providers.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "features/expenses/models/expense_entry_model.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace tv::period_rows_test {
namespace {

using test::rs;

// A Sunday afternoon: the week began on Monday the 9th. Made once the test's zone is set.
QDateTime sundayAfternoon()
{
    return QDateTime(QDate(2026, 3, 15), QTime(15, 0), Qt::LocalTime);
}

// Joins the day and the time part as plain text with no zone, so the stored value is wall-clock
// time. The caller chooses the form, with or without milliseconds.
QString at(int year, int month, int day, const char* time = "T10:00:00")
{
    return QDate(year, month, day).toString(Qt::ISODate) + QLatin1String(time);
}
// Shorthand for 2026. Three numbers pick the overload above, as in at(2025, 6, 1); two numbers,
// with or without a time text, pick this one.
QString at(int month, int day, const char* time = "T10:00:00")
{
    return at(2026, month, day, time);
}

// Writes rows straight into the tables by SQL, so a test can store forms and states of its own
// choosing, such as a missing sub type or a pending delete.
class PeriodRowsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    // The columns most rows leave alone. Tests fill it by position, as in L{"payment_received"},
    // so the order of the fields matters. An unset QVariant is stored as NULL, and an empty
    // business means the fixture's own.
    struct Ledger {
        QVariant subType;
        QString type = QStringLiteral("credit");
        QVariant notes{};
        QVariant customer{};
        QString sync = QStringLiteral("synced");
        QString business{};
    };
    // The same text goes into transaction_date and created_at, so an empty date leaves the row
    // with no usable time in either column.
    void ledger(const char* id, double amount, const QString& date, Ledger l)
    {
        db().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date, created_at, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, l.business.isEmpty() ? business : l.business, l.customer, amount, l.type, l.subType, l.notes, date, date, l.sync});
    }
    // The entry date is a bare day, unlike the ledger's; only created_at carries a time, fixed at
    // 09:00.
    void cash(const char* id, const char* direction, double amount, const QString& day, QVariant partyType = {}, QVariant partyId = {},
              const char* sync = "synced")
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, entry_date, created_at, _sync_status) "
                 "VALUES (?, ?, ?, ?, 'Sales', ?, ?, ?, ?, ?)",
                 {id, business, direction, amount, partyType, partyId, day, day + "T09:00:00.000", sync});
    }
    void expense(const char* id, double amount, const QString& date, QVariant description = {}, QVariant category = {}, const char* sync = "synced")
    {
        db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, category, expense_date, created_at, "
                 "_sync_status) VALUES (?, ?, 'acc', ?, ?, ?, ?, ?, ?)",
                 {id, business, amount, description, category, date, date, sync});
    }

    // One of every kind of row the period meets: each book, each entry type, both forms of a stored
    // time, the days around each period's start, a mirrored cash entry, rows waiting for their delete
    // and another business's.
    void writeBook(const QString& otherBusiness)
    {
        using L = Ledger;
        // This id is used again by an expense of 1000 further down. That expense must add nothing,
        // so the ledger's 200 is what counts.
        ledger("got", 200, at(3, 15), L{"payment_received"});
        ledger("credit", 300.10, at(3, 15, "T11:00:00.000"), L{"credit_entry", "credit", "Rice, sugar", "c1"});
        // A period has a start but no end, so an entry dated tomorrow still belongs to today.
        ledger("ahead", 7, at(3, 16, "T09:00:00"), L{"payment_received"});
        // 19:30 UTC on the 14th is 00:30 on the 15th here; 18:30 UTC is still the 14th.
        ledger("utc today", 40, "2026-03-14T19:30:00Z", L{"debit_entry"});
        // These two rows lie half an hour either side of local midnight. Cutting the day from the
        // stored text would put both on the 14th.
        ledger("utc yesterday", 41, "2026-03-14T18:30:00Z", L{"debit_entry"});
        // 09:00 here, written by its instant: newer than 08:30 written by the wall clock.
        ledger("utc nine", 9, "2026-03-15T04:00:00.000+00:00", L{"credit_entry"});
        ledger("half past eight", 8, at(3, 15, "T08:30:00"), L{"payment_given"});
        // Exactly the first instant of the week, which belongs to it. The next row is one
        // millisecond earlier and counts only from the monthly period up.
        ledger("monday", 30, at(3, 9, "T00:00:00"), L{"debit_entry"});
        ledger("sunday before", 31, at(3, 8, "T23:59:59.999"), L{"debit_entry"});
        // An old row without its entry type: its type decides.
        ledger("legacy income", 25, at(3, 3), L{QVariant(), "income"});
        ledger("february", 500, at(2, 20), L{"payment_given"});
        // One second before the year begins, so it is outside even the yearly period.
        ledger("last year", 999, at(2025, 12, 31, "T23:59:59"), L{"credit_entry"});
        ledger("deleted", 888, at(3, 15), L{"payment_received", "credit", {}, {}, "pending_delete"});
        ledger("mirrored", 100, at(3, 15, "T12:00:00"), L{"credit_entry"});
        // A row without its date reads as made now: in every period, first.
        ledger("undated", 3, "", L{"payment_received"});
        // Differs from the rows above by its business; a query without that filter would add 77.
        ledger("other shop", 77, at(3, 15), L{"payment_received", "credit", {}, {}, "synced", otherBusiness});

        // The cash-book copy of a ledger entry counts as the ledger entry, once.
        cash("mirrored", "cash_out", 100, "2026-03-15");
        // A bare day on the week's first date still has to fall inside the week.
        cash("from ali", "cash_in", 20.05, "2026-03-09", "customer", "c1");
        cash("to metro", "cash_out", 60, "2026-03-15", "supplier", "s1");
        // Shares its id with an expense below. As this copy is waiting for its delete, it must
        // neither count nor hide that expense.
        cash("cash deleted", "cash_in", 999, "2026-03-15", {}, {}, "pending_delete");

        expense("rent", 45, at(3, 15, "T13:00:00.000"), {}, "Rent");
        // The tag is in the description of an expense row. The SQL and the ledger's rule must both
        // put this entry under the same total.
        expense("refund in", 15, at(3, 10), "Refund [Type:cash_in]");
        // Held by the ledger already; and one whose only other copy waits for its delete.
        expense("got", 1000, at(3, 15));
        expense("cash deleted", 33, at(3, 15, "T14:00:00"), "Petrol");
        expense("old", 5, at(2025, 6, 1));
        expense("expense deleted", 70, at(3, 15), {}, {}, "pending_delete");
    }

    // Reads a table into models for the ledger's rule to work on. The query sets no order, so
    // callers must not rely on one.
    template <typename Model>
    QList<Model> rowsOf(const char* table, bool listedOnly)
    {
        QList<Model> out;
        // Without coalesce, a NULL status compared with <> gives NULL and the row would silently
        // drop out of the list.
        const QByteArray listed = listedOnly ? " AND coalesce(_sync_status, '') <> 'pending_delete'" : "";
        for (const QVariantMap& row : db().query(QByteArray("SELECT * FROM ") + table + " WHERE business_id = ?" + listed, {business})) {
            QString error;
            const std::optional<Model> m = Model::fromJson(QJsonObject::fromVariantMap(row), &error);
            // Not fatal: a row that fails to parse is reported with its table and left out, and
            // the rest are still read.
            EXPECT_TRUE(m) << table << ": " << error.toStdString();
            if (m)
                out.append(*m);
        }
        return out;
    }

    QString business;
};

// Lets entries be matched by id, since the order of the rule's result is not part of the
// comparison. If an id came twice, the later entry would replace the earlier.
QHash<QString, TransactionModel> byId(const QList<TransactionModel>& entries)
{
    QHash<QString, TransactionModel> out;
    for (const TransactionModel& t : entries)
        out.insert(t.id, t);
    return out;
}

// Works out each period twice from the same rows, by SQL and by the ledger's rule over models, and
// requires equal totals and equal records.
TEST_F(PeriodRowsTest, TheBooksAnswerWhatTheLedgerRuleGivesOverTheListsInEveryPeriod)
{
    test::DashboardFixedZone zone("PKT-5");
    const QDateTime kNow = sundayAfternoon();
    // The undated row is read as "now" by both, the clock's.
    test::FakeClock clock{kNow};
    writeBook(QStringLiteral("another-business"));
    const QList<TransactionModel> ledgerList = rowsOf<TransactionModel>("transactions", true);
    // Cash rows are read with the deleted ones included, because the rule is told about those
    // through the predicate below. The other two lists are filtered here.
    const QList<CashEntryModel> cashList = rowsOf<CashEntryModel>("cash_entries", false);
    const QList<ExpenseEntryModel> expenseList = rowsOf<ExpenseEntryModel>("expense_entries", true);
    // Names the one cash row written as waiting for its delete.
    const auto pending = [](const QString& id) { return id == u"cash deleted"; };

    struct Case {
        ReportPeriod period;
        // Today has eight ledger rows, the cash paid to metro and two expenses: 11. The week adds
        // "utc yesterday", "monday", "from ali" and "refund in" for 15, the month adds "sunday
        // before" and "legacy income" for 17, and the year adds "february" for 18. A new fixture
        // row must be added to these counts.
        qsizetype entries;
    };
    // The count beside each period says the fixture reaches it: the rule and the books agree on more.
    const Case cases[] = {{ReportPeriod::daily, 11}, {ReportPeriod::weekly, 15}, {ReportPeriod::monthly, 17}, {ReportPeriod::yearly, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(period_rows::startOf(c.period, kNow).toString(Qt::ISODate).toStdString());
        const ReportStats rule = ledger_totals::report(c.period, ledgerList, cashList, expenseList, pending, kNow);
        const PeriodFigures f = period_rows::figures(db(), business, c.period, kNow);
        // For today this is 200 from "got", 7 from "ahead" and 3 from "undated", 210 in all.
        EXPECT_EQ(f.totalCollection, rule.totalReceived);
        EXPECT_EQ(f.totalCreditSales, rule.totalCredit);
        EXPECT_EQ(f.totalDebit, rule.totalDebit);
        EXPECT_EQ(f.totalPaymentsGiven, rule.totalGiven);
        EXPECT_EQ(f.entryCount, c.entries);
        // Fatal, since the record comparison below means little when the two sides differ in size.
        ASSERT_EQ(rule.entries.size(), c.entries);

        // Offset 0 with a limit of -1 asks for the whole list in one read.
        const QList<TransactionModel> listed = period_rows::entries(db(), business, c.period, kNow, 0, -1);
        ASSERT_EQ(listed.size(), c.entries);
        const QHash<QString, TransactionModel> wanted = byId(rule.entries);
        for (qsizetype i = 0; i < listed.size(); ++i) {
            SCOPED_TRACE(listed[i].id.toStdString());
            ASSERT_TRUE(wanted.contains(listed[i].id));
            EXPECT_EQ(listed[i], wanted.value(listed[i].id)) << "the record the list shows is the one the store's list holds";
            // Equal instants are allowed, so this does not say which of two simultaneous entries
            // comes first.
            if (i > 0)
                EXPECT_GE(listed[i - 1].transactionDate.toMSecsSinceEpoch(), listed[i].transactionDate.toMSecsSinceEpoch()) << "newest first by the instant, whatever form it is stored in";
        }
        // Read in pages, the list is the same list.
        QList<TransactionModel> paged;
        // Pages of four, going on past the end: 11 entries come as 4, 4, 3 and an empty page.
        // Joining them gives the full list only if ties are ordered the same way in each read.
        for (qint64 offset = 0; offset < c.entries + 3; offset += 4)
            paged += period_rows::entries(db(), business, c.period, kNow, offset, 4);
        EXPECT_EQ(paged, listed);
    }
    const QList<TransactionModel> today = period_rows::entries(db(), business, ReportPeriod::daily, kNow, 0, -1);
    QStringList ids;
    for (const TransactionModel& t : today)
        ids << t.id;
    // As stored text, "T04:00" sorts before "T08:30", so ordering by the column itself would put
    // these two the wrong way round.
    EXPECT_LT(ids.indexOf("utc nine"), ids.indexOf("half past eight"));
    // The undated entry takes the clock's 15:00, which puts it ahead of the 14:00 expense and
    // behind tomorrow's entry.
    EXPECT_EQ(ids.mid(0, 2), (QStringList{"ahead", "undated"})) << "tomorrow's entry belongs to today's period, and comes first";
}

// The bills of a period and the summary line: every bill counts in the number, a return bill's
// amount and a sale bill's returned lines are the returns, the gross is what the sale bills came
// to before their returns.
TEST_F(PeriodRowsTest, BillsSummaryCountsSalesAndReturnsOfThePeriod)
{
    test::DashboardFixedZone zone("PKT-5");
    const QDateTime kNow = sundayAfternoon();
    // Monday the 9th at 00:00 local time, so the zone has to be set first.
    const QDateTime from = period_rows::startOf(ReportPeriod::weekly, kNow);
    // Filled by position in the cases, with the later fields left at their defaults. A returned
    // line has a negative quantity and a negative total.
    struct Bill {
        const char* id;
        double total;
        QString createdAt;
        const char* status = "paid";
        // The short id of the bill being returned; it gets the case's prefix when the row is
        // written.
        QVariant returnedFrom{};
        const char* sync = "synced";
        // quantity, unit price, line total
        QList<std::tuple<double, double, double>> lines{};
    };
    struct Case {
        const char* what;
        QList<Bill> bills;
        int count;
        // Whole rupees. The sales figure is what the sale bills come to after their own returned
        // lines, and a separate return bill does not lower it. A sale of 1200 with a return bill
        // of 200 has sales of 1200 and a net of 1000; a bill of 950 with a returned line of 50 has
        // gross 1000, and sales and net of 950.
        qint64 gross, returns, sales;
    };
    const Case cases[] = {
        {"nothing in the period", {}, 0, 0, 0, 0},
        {"a paid sale of 1,200 and a return bill of 200",
         {{"s1", 1200, at(3, 10)}, {"r1", 200, at(3, 11), "returned", "s1"}}, 2, 1200, 200, 1200},
        {"a sale of net 950 with a returned line worth 50",
         {{"s2", 950, at(3, 12), "paid", {}, "synced", {{1, 1000, 1000}, {-1, 50, -50}}}}, 1, 1000, 50, 950},
        {"a bill whose status says returned, in any letter case, is a return", {{"s3", 300, at(3, 12), "Returned"}}, 1, 0, 300, 0},
        {"a bill stored without its total comes to what its lines do", {{"s4", 0, at(3, 13), "unpaid", {}, "synced", {{2, 150, 300}}}}, 1, 300, 0, 300},
        {"only bills since Monday 00:00 count, a later one too, a deleted one not",
         {{"sunday", 100, at(3, 8, "T23:59:59.999")},
          // 19:30 UTC on Sunday is half past midnight on Monday here.
          {"utc monday", 20, "2026-03-08T19:30:00Z"},
          {"tomorrow", 50, at(3, 16)},
          // Without its creation time a bill reads as made now.
          {"undated", 10, QString()},
          {"deleted", 70, at(3, 12), "paid", {}, "pending_delete"}},
         3, 80, 0, 80},
    };
    // The cases share one database, so each gets its own business. Otherwise the bills of earlier
    // cases would be counted again.
    int shop = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString biz = QStringLiteral("shop-") + QString::number(++shop);
        for (const Bill& b : c.bills) {
            const QString id = biz + b.id;
            // The link to the returned bill takes the same prefix as the ids, so "s1" in the
            // second case becomes "shop-2s1" and points at a row that exists. A bill that returns
            // nothing stores NULL.
            db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, returned_from_invoice_id, created_at, "
                     "_sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, biz, QString::fromLatin1(b.id), b.total, b.total, b.status, b.returnedFrom.isNull() ? QVariant() : QVariant(biz + b.returnedFrom.toString()),
                      b.createdAt, b.sync});
            // Serves as both the id suffix and the sort order. A braced list is evaluated from
            // left to right, so the suffix is read before n++ moves on: the first line gets "-0"
            // and 0.
            int n = 0;
            for (const auto& [quantity, unit, total] : b.lines)
                db().run("INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price, sort_order) VALUES (?, ?, 'Rice', ?, ?, ?, ?)",
                         {id + "-" + QString::number(n), id, quantity, unit, total, n++});
        }
        const PeriodBillsSummary s = period_rows::billsSummary(db(), biz, from);
        EXPECT_EQ(s.bills, c.count);
        EXPECT_EQ(s.gross, rs(c.gross));
        EXPECT_EQ(s.returns, rs(c.returns));
        // Follows from the two values above: in the case with a returned line, 1000 less 50 is
        // 950.
        EXPECT_EQ(s.net(), rs(c.gross - c.returns));
        EXPECT_EQ(s.salesTotal, rs(c.sales));
        EXPECT_EQ(period_rows::bills(db(), biz, from, 0, -1).size(), c.count) << "the list holds the bills the line counts";
    }
}

TEST_F(PeriodRowsTest, BillsComeNewestFirstByTheirInstantWithTheirLinesInPages)
{
    test::DashboardFixedZone zone("PKT-5");
    const QDateTime kNow = sundayAfternoon();
    // Writes a bill of 100 with a single line of 2 at 50. The id doubles as the invoice number, so
    // the order can be checked by name.
    const auto bill = [&](const char* id, const QString& createdAt) {
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at) VALUES (?, ?, ?, 100, 'paid', ?)",
                 {id, business, QString::fromLatin1(id), createdAt});
        db().run("INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price) VALUES (?, ?, 'Tea', 2, 50, 100)",
                 {QString::fromLatin1(id) + "-1", id});
    };
    bill("wall 08:30", at(3, 10, "T08:30:00.000"));
    // 09:00 here, stored by its instant.
    bill("utc 09:00", "2026-03-10T04:00:00Z");
    bill("wall 10:00", at(3, 10, "T10:00:00.000"));
    // A week before the period's start, so three of the four bills are expected.
    bill("last week", at(3, 2));
    const QDateTime from = period_rows::startOf(ReportPeriod::weekly, kNow);

    QStringList order;
    const QList<InvoiceModel> all = period_rows::bills(db(), business, from, 0, -1);
    for (const InvoiceModel& b : all) {
        order << b.invoiceNumber;
        // The lines are optional in the model. They must be present and hold one item before
        // first() can be used.
        ASSERT_TRUE(b.items.has_value());
        ASSERT_EQ(b.items->size(), 1);
        EXPECT_EQ(b.items->first().productName, "Tea");
    }
    // The bill stored as 04:00 UTC is 09:00 here and belongs in the middle; by its stored text it
    // would come last.
    EXPECT_EQ(order, (QStringList{"wall 10:00", "utc 09:00", "wall 08:30"}));
    // Skips one bill and takes one, which must be the middle bill of the full list.
    const QList<InvoiceModel> second = period_rows::bills(db(), business, from, 1, 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first().invoiceNumber, "utc 09:00");
}

// The providers read the active business's books for the period they were asked for, the clock
// taken at the read.
TEST_F(PeriodRowsTest, TheProvidersReadTheActiveBusinessForTheirPeriod)
{
    test::DashboardFixedZone zone("PKT-5");
    // Set before the providers are asked for, because they take the time from the clock and not
    // from an argument.
    test::FakeClock clock{sundayAfternoon()};
    using L = Ledger;
    ledger("today", 200, at(3, 15), L{"payment_received"});
    ledger("monday", 30, at(3, 9), L{"debit_entry"});
    // Made for today under another business; if it were read, the day's collection would be 277
    // and not 200.
    ledger("other shop", 77, at(3, 15), L{"payment_received", "credit", {}, {}, "synced", "another-business"});
    // One bill today and one on Tuesday, so the week holds both and the day only the first.
    db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at) VALUES ('b1', ?, 'INV-1', 500, 'paid', ?), "
             "('b2', ?, 'INV-2', 300, 'paid', ?)",
             {business, at(3, 15), business, at(3, 10)});

    // Owns the connections below, which end with it. Their slot does nothing, since the test reads
    // the states from the providers themselves.
    QObject watcher;
    // The period is the provider's key, so the day and the week are two providers with their own
    // states.
    auto& day = reportStatsProvider(context().scope(), ReportPeriod::daily);
    auto& week = reportStatsProvider(context().scope(), ReportPeriod::weekly);
    auto& weekBills = periodBillsSummaryProvider(context().scope(), ReportPeriod::weekly);
    for (Notifier* n : std::initializer_list<Notifier*>{&day, &week, &weekBills})
        QObject::connect(n, &Notifier::changed, &watcher, [] {});
    // The reads finish later, on the event loop. The values below are dereferenced without a
    // check, so all three states must be loaded first.
    ASSERT_TRUE(test::waitUntil([&] { return day.state().loaded() && week.state().loaded() && weekBills.state().loaded(); }));
    EXPECT_EQ(day.state().value->totalCollection, rs(200));
    EXPECT_EQ(day.state().value->entryCount, 1);
    EXPECT_EQ(week.state().value->totalDebit, rs(30));
    // The week holds today's collection and Monday's debit; the day holds only the first.
    EXPECT_EQ(week.state().value->entryCount, 2);
    EXPECT_EQ(weekBills.state().value->bills, 2);
    EXPECT_EQ(weekBills.state().value->gross, rs(800));

    // Skips the newest entry and takes up to five. The week has two, so only Monday's is left.
    const QueryOutcome<QList<TransactionModel>> entries = test::run(readPeriodEntries(context(), ReportPeriod::weekly, 1, 5));
    ASSERT_TRUE(entries.ok()) << entries.error.toStdString();
    ASSERT_EQ(entries.value->size(), 1);
    EXPECT_EQ(entries.value->first().id, "monday");
    const QueryOutcome<QList<InvoiceModel>> bills = test::run(readPeriodBills(context(), ReportPeriod::daily, 0, 5));
    // Checked before the value is used, with the read's own error shown when it failed.
    ASSERT_TRUE(bills.ok()) << bills.error.toStdString();
    ASSERT_EQ(bills.value->size(), 1);
    EXPECT_EQ(bills.value->first().invoiceNumber, "INV-1");
}

} // namespace
} // namespace tv::period_rows_test
