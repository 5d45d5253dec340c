// The figures of a report period as the books' aggregates count them: the chart's buckets and
// what each holds whatever order the rows were written in, the change of collections, the
// rankings, the payment methods, the stock position and the expense categories.
#include "features/reports/data/analytics_rows.h"
#include "features/dashboard/dashboard_fixed_zone.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/fake_clock.h"
#include "features/reports/state/analytics_providers.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

using test::rs;

// A local time, at noon unless an hour is given, so a row dated only by its day sits well inside
// that day.
QDateTime anlAt(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The wall time to the millisecond with no zone mark, the form in which the helpers below store
// their dates.
QString anlWall(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The helpers write rows straight into the books' tables, and the analytics_rows functions then
// read them over the same connection. Most columns are left to defaults, so a test spells out only
// what its figures depend on.
class AnalyticsRowsTest : public test::AppTest {
protected:
    // Five hours ahead of UTC all year, whatever the machine's zone.
    test::DashboardFixedZone zone{"PKT-5"};
    // The helpers read this at the moment of each call, so a test that changes it must do so
    // before storing its rows.
    QString business = QStringLiteral("shop-1");

    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // Ids are unique across the file: each business's rows get ids of their own.
    QVariant key(const QString& id) const { return business + u'/' + id; }
    // No id becomes SQL NULL. Prefixing it like the others would store "shop-1/", an id that looks
    // real and matches nothing.
    QVariant key(const std::optional<QString>& id) const { return id ? key(*id) : QVariant(); }

    // As it stands, a synced cash bill that is fully paid, sold to no named customer and not a
    // return. Tests override single fields by name.
    struct Bill {
        double total = 0;
        QString status = QStringLiteral("paid");
        QString method = QStringLiteral("cash");
        double paid = -1; // the total when not given
        double tax = 0;
        std::optional<QString> customer{};
        std::optional<QString> returnedFrom{};
        QString sync = QStringLiteral("synced");
    };
    // A negative paid amount stands for "the total", so an unpaid bill has to say paid = 0
    // explicitly.
    void bill(const QString& id, const QDateTime& when, const Bill& b)
    {
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, tax_amount, paid_amount, payment_method, status, customer_id, "
                 "returned_from_invoice_id, created_at, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {key(id), business, id, b.total, b.tax, b.paid < 0 ? b.total : b.paid, b.method, b.status, key(b.customer), key(b.returnedFrom),
                  anlWall(when), b.sync});
    }
    // The product's id doubles as the name on the line, and no product row has to exist for it.
    // The unit price is worked out from the total, with 0 for a quantity of 0 to avoid the
    // division.
    void line(const QString& billId, const QString& product, double quantity, double total)
    {
        // Static, so the line ids go on counting across businesses and tests; they are not
        // prefixed like the other ids.
        static int n = 0;
        db().run("INSERT INTO invoice_items (id, invoice_id, product_id, product_name, quantity, unit_price, total_price) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {QStringLiteral("line-%1").arg(++n), key(billId), key(product), product, quantity, quantity ? total / quantity : 0, total});
    }
    // The row's type is 'credit' whatever the sub type, so payments stored here are told apart by
    // sub_type alone. An entry belongs to a bill only through its voucher: voucher_id names the
    // voucher, and the voucher's invoice_id names the bill.
    void entry(const QString& id, const QDateTime& when, double amount, const char* subType, const char* method = "cash",
               std::optional<QString> voucher = {}, const char* sync = "synced")
    {
        db().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, payment_method, transaction_date, voucher_id, "
                 "_sync_status) VALUES (?, ?, 'ali', ?, 'credit', ?, ?, ?, ?, ?)",
                 {key(id), business, amount, subType, method, anlWall(when), key(voucher), sync});
    }
    // The voucher the counter posts for a bill; its party entries name it.
    void saleVoucher(const QString& id, const QString& billId)
    {
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, total_amount, invoice_id) "
                 "VALUES (?, ?, ?, 'sales', '2026-01-01', 0, ?)",
                 {key(id), business, id, key(billId)});
    }
    // Giving the same id as a ledger entry makes the row the cash book's copy of that entry; a
    // different id makes it money of its own.
    void cash(const QString& id, const QDateTime& when, double amount, const char* direction)
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, entry_date) VALUES (?, ?, ?, ?, ?)",
                 {key(id), business, direction, amount, anlWall(when)});
    }
    // Without a category the column is NULL, which is not the same row as one with a blank
    // category.
    void expense(const QString& id, const QDateTime& when, double amount, std::optional<QString> category = {}, const QString& description = {})
    {
        db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, category, description, expense_date) "
                 "VALUES (?, ?, 'acc', ?, ?, ?, ?)",
                 {key(id), business, amount, category ? QVariant(*category) : QVariant(), description, anlWall(when)});
    }
    void customer(const QString& id, const QString& name, const char* sync = "synced")
    {
        db().run("INSERT INTO customers (id, business_id, name, phone_number, _sync_status) VALUES (?, ?, ?, '0300', ?)", {key(id), business, name, sync});
    }
    // The sync mark "pending_delete" makes a product that is still in the table but deleted for
    // the user.
    void product(const QString& id, const QString& name, double selling, double purchase, double stock, double threshold,
                 const char* sync = "synced")
    {
        db().run("INSERT INTO products (id, business_id, name, selling_price, purchase_price, stock_quantity, low_stock_threshold, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {key(id), business, name, selling, purchase, stock, threshold, sync});
    }
};

// These need no database, only the fixed zone, as the buckets are worked out from the period and
// the moment alone.
TEST(AnalyticsBucketsTest, EachPeriodHasItsBucketsFromItsFirstMoment)
{
    test::DashboardFixedZone zone{"PKT-5"};
    struct Case {
        const char* what;
        ReportPeriod period;
        QDateTime now;
        qsizetype count;
        QDateTime first, last;
    };
    // A day has one bucket for each hour begun, but at least seven: 03:10 has begun four and still
    // gets 7, 18:45 gets 18 + 1 = 19. A week has its seven days from Monday on, those still ahead
    // included. A month has one bucket for each day up to today, and a year one for each month up
    // to this one.
    const Case cases[] = {
        {"03:10: at least seven hours", ReportPeriod::daily, anlAt(2026, 1, 14, 3, 10), 7, anlAt(2026, 1, 14, 0), anlAt(2026, 1, 14, 6)},
        {"18:45: up to this hour", ReportPeriod::daily, anlAt(2026, 1, 14, 18, 45), 19, anlAt(2026, 1, 14, 0), anlAt(2026, 1, 14, 18)},
        {"23:05: the whole day", ReportPeriod::daily, anlAt(2026, 1, 14, 23, 5), 24, anlAt(2026, 1, 14, 0), anlAt(2026, 1, 14, 23)},
        {"a Wednesday: Monday to Sunday", ReportPeriod::weekly, anlAt(2026, 1, 14, 15, 30), 7, anlAt(2026, 1, 12, 0), anlAt(2026, 1, 18, 0)},
        {"a Monday: its own week", ReportPeriod::weekly, anlAt(2026, 1, 12, 0, 5), 7, anlAt(2026, 1, 12, 0), anlAt(2026, 1, 18, 0)},
        {"the 31st: every day of the month", ReportPeriod::monthly, anlAt(2026, 1, 31, 9), 31, anlAt(2026, 1, 1, 0), anlAt(2026, 1, 31, 0)},
        {"the 1st: one day", ReportPeriod::monthly, anlAt(2026, 3, 1, 9), 1, anlAt(2026, 3, 1, 0), anlAt(2026, 3, 1, 0)},
        {"March: three months", ReportPeriod::yearly, anlAt(2026, 3, 20), 3, anlAt(2026, 1, 1, 0), anlAt(2026, 3, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QDateTime> buckets = analytics_rows::chartBuckets(c.period, c.now);
        // A wrong count stops the test, since first() and last() must not be called on an empty
        // list.
        ASSERT_EQ(buckets.size(), c.count);
        EXPECT_EQ(buckets.first(), c.first);
        EXPECT_EQ(buckets.last(), c.last);
    }
}

// The sales point of a bucket: every bill that is no return adds what it comes to; a bill the
// counter posted a credit entry for counts once, through that entry, whatever the order of rows.
TEST_F(AnalyticsRowsTest, ABucketsSalesDoNotDependOnTheOrderOfItsRows)
{
    // Late on the 31st, so the day has all 24 hourly buckets and the month all 31 days, and each
    // bucket index named below exists.
    const QDateTime now = anlAt(2026, 1, 31, 23, 5);
    struct Case {
        const char* what;
        ReportPeriod period;
        // Kept as a function and run inside the loop, because the rows must be written under the
        // case's own business, which is set only there.
        std::function<void()> rows;
        // The index of the one bucket that may hold sales: the local hour for a day, the day of
        // the month less one for a month.
        int bucket;
        Money sales;
    };
    const Bill unpaid300{.total = 300, .status = "unpaid", .method = "Credit", .paid = 0};
    const Bill unpaid500{.total = 500, .status = "unpaid", .method = "Credit", .paid = 0};
    const Bill cash200{.total = 200};
    const QDateTime noon = anlAt(2026, 1, 31, 12);
    const Case cases[] = {
        {"unpaid 300, unpaid 500, cash 200", ReportPeriod::daily,
         [&] {
             // 300 + 500 + 200 = 1000; the next case stores the same three bills in another order
             // and must reach the same sum.
             bill("a", noon, unpaid300);
             bill("b", noon.addSecs(60), unpaid500);
             bill("c", noon.addSecs(120), cash200);
         },
         12, rs(1000)},
        {"cash 200, unpaid 300, unpaid 500", ReportPeriod::daily,
         [&] {
             bill("c", noon, cash200);
             bill("a", noon.addSecs(60), unpaid300);
             bill("b", noon.addSecs(120), unpaid500);
         },
         12, rs(1000)},
        {"a credit sale typed in beside an unpaid bill: both", ReportPeriod::daily,
         [&] {
             // This entry has no voucher and so belongs to no bill: 40 + 300 = 340.
             entry("typed", noon, 40, "credit_entry");
             bill("a", noon, unpaid300);
         },
         12, rs(340)},
        {"a credit bill with the credit entry posted for it: once", ReportPeriod::daily,
         [&] {
             // The entry leads through voucher v-a back to this bill, so the two are one sale of
             // 300 and not 600.
             bill("a", noon, unpaid300);
             saleVoucher("v-a", "a");
             entry("posted-a", noon, 300, "credit_entry", "other", QStringLiteral("v-a"));
         },
         12, rs(300)},
        {"a paid bill to a customer with its posted credit entry: once", ReportPeriod::daily,
         [&] {
             // The bill is paid and not on credit, yet the posted entry still replaces it: 200,
             // not 400.
             bill("c", noon, {.total = 200, .customer = QStringLiteral("ali")});
             saleVoucher("v-c", "c");
             entry("posted-c", noon, 200, "credit_entry", "other", QStringLiteral("v-c"));
         },
         12, rs(200)},
        {"another bill's credit entry leaves this bill counted", ReportPeriod::daily,
         [&] {
             // Voucher v-x names bill x, which is not bill a, so both amounts count: 300 + 70 =
             // 370.
             bill("a", noon, unpaid300);
             saleVoucher("v-x", "x");
             entry("posted-x", noon, 70, "credit_entry", "other", QStringLiteral("v-x"));
         },
         12, rs(370)},
        {"a supplier's credit entry is a purchase and an opening balance no sale of the day", ReportPeriod::daily,
         [&] {
             // Only this 40 is a sale. The next two rows share its sub type and are told apart by
             // the supplier in one and the opening balance mark in the other.
             entry("typed", noon, 40, "credit_entry");
             db().run("INSERT INTO transactions (id, business_id, supplier_id, amount, type, sub_type, transaction_date) "
                      "VALUES (?, ?, 'mill', 900, 'credit', 'credit_entry', ?)",
                      {key(QStringLiteral("bought")), business, anlWall(noon)});
             db().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, transaction_date, is_opening_balance) "
                      "VALUES (?, ?, 'ali', 800, 'credit', 'credit_entry', ?, 1)",
                      {key(QStringLiteral("opening")), business, anlWall(noon)});
         },
         12, rs(40)},
        {"returns, bills marked returned and deleted bills count nothing", ReportPeriod::daily,
         [&] {
             bill("a", noon, cash200);
             // Each of these three drops out by a different column: the bill it was returned from,
             // the status, and the sync mark.
             bill("r", noon, {.total = 50, .returnedFrom = QStringLiteral("a")});
             bill("m", noon, {.total = 80, .status = "Returned"});
             bill("d", noon, {.total = 90, .sync = "pending_delete"});
         },
         12, rs(200)},
        {"a bill stored in UTC counts on its local hour", ReportPeriod::daily,
         [&] {
             // 17:30 in UTC is 22:30 five hours ahead, so the bill belongs to bucket 22. Reading
             // the stored text as wall time would put it in bucket 17.
             db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, created_at) "
                        "VALUES ('z', ?, 'z', 75, 75, 'paid', '2026-01-31T17:30:00Z')",
                        {business});
         },
         22, rs(75)},
        {"the 31st counts in the month's last point", ReportPeriod::monthly, [&] { bill("a", anlAt(2026, 1, 31, 8), cash200); },
         30, rs(200)},
        {"the 1st counts in the month's first point", ReportPeriod::monthly,
         [&] {
             // Midnight on the 1st is the first moment that counts; the bill one minute earlier
             // belongs to December and must appear nowhere.
             bill("a", anlAt(2026, 1, 1, 0, 0), cash200);
             bill("old", anlAt(2025, 12, 31, 23, 59), cash200);
         },
         0, rs(200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a business named after it. The rows of earlier cases stay in the tables,
        // but under other businesses, so they do not reach this sum.
        business = QString::fromUtf8(c.what);
        c.rows();
        const ChartDataSeries series = analytics_rows::chartSeries(db(), business, c.period, now);
        // Guards the index used below.
        ASSERT_GT(series.sales.size(), c.bucket);
        Money all;
        for (const TimeSeriesPoint& p : series.sales)
            all += p.value;
        EXPECT_EQ(series.sales[c.bucket].value, c.sales);
        // Together with the check above: if the named bucket holds the expected sum and so does
        // the whole series, nothing was counted in the other buckets.
        EXPECT_EQ(all, c.sales) << "counted in another bucket too";
    }
}

TEST_F(AnalyticsRowsTest, RecoveryAndExpensesComeFromEveryBookOnce)
{
    // A Wednesday afternoon, so the week runs from Monday the 12th at index 0 to Sunday the 18th
    // at index 6.
    const QDateTime now = anlAt(2026, 1, 14, 15, 30);
    const QDateTime monday = anlAt(2026, 1, 12, 10), tuesday = anlAt(2026, 1, 13, 10);
    // Monday's money in is 100 + 7 = 107 and its money out 10 + 3 = 13. The 7 and the 3 are the
    // older rows below; the debit entry is neither a collection nor an expense.
    entry("got", monday, 100, "payment_received");
    entry("given", monday, 10, "payment_given");
    entry("debit", monday, 999, "debit_entry");
    // Older rows without an entry type read it from their type.
    db().run("INSERT INTO transactions (id, business_id, amount, type, sub_type, transaction_date) VALUES (?, ?, 7, 'income', NULL, ?), "
             "(?, ?, 3, 'expense', '', ?)",
             {key(QStringLiteral("income")), business, anlWall(monday), key(QStringLiteral("expense")), business, anlWall(monday)});
    // Marked for deletion, so its 999 must not show up in Monday's recovery.
    entry("gone", monday, 999, "payment_received", "cash", {}, "pending_delete");
    // The cash book's copy of the ledger's payment is that payment.
    cash("got", monday, 100, "cash_in");
    // Tuesday's recovery is 50 from the till and 5 from the loan, 55 in all; its expenses are 30
    // from the till and 20 rent, 50 in all.
    cash("till-in", tuesday, 50, "cash_in");
    cash("till-out", tuesday, 30, "cash_out");
    expense("rent", tuesday, 20, QStringLiteral("Rent"));
    // Stored in the expense book, but the category Loan makes it money received, so it adds to
    // recovery and not to expenses.
    expense("loan", tuesday, 5, QStringLiteral("Loan"));
    // Later today and last week are outside the period.
    cash("later", anlAt(2026, 1, 14, 18), 999, "cash_in");
    // One minute before Monday begins, to catch a week that starts too early.
    cash("last-week", anlAt(2026, 1, 11, 23, 59), 999, "cash_out");

    const ChartDataSeries s = analytics_rows::chartSeries(db(), business, ReportPeriod::weekly, now);
    ASSERT_EQ(s.recovery.size(), 7);
    struct Day {
        int at;
        Money recovery, expenses;
    };
    // Index 2 is Wednesday itself, empty because its only row lies after now. Index 6 is Sunday,
    // still ahead but already present as a point with zeros.
    for (const Day& d : {Day{0, rs(107), rs(13)}, Day{1, rs(55), rs(50)}, Day{2, {}, {}}, Day{6, {}, {}}}) {
        SCOPED_TRACE(d.at);
        EXPECT_EQ(s.recovery[d.at].value, d.recovery);
        EXPECT_EQ(s.expenses[d.at].value, d.expenses);
        // Profit here is recovery less expenses, not sales less costs: Monday gives 107 - 13 = 94.
        EXPECT_EQ(s.profit[d.at].value, d.recovery - d.expenses);
        // The series share their points' dates, so one index means the same day in each.
        EXPECT_EQ(s.sales[d.at].date, s.profit[d.at].date);
    }
}

TEST(AnalyticsTrendTest, TheChangeOfCollectionsInPercent)
{
    struct Case {
        qint64 previous, current;
        double percent;
    };
    // The change is taken against the previous amount: from 200 to 50 is -150 of 200, or -75
    // percent. With nothing before there is no base to divide by, so the answer is 100 if
    // something was collected now and 0 if not.
    for (const Case& c : {Case{0, 250, 100}, Case{0, 0, 0}, Case{200, 50, -75}, Case{100, 200, 100}, Case{100, 0, -100}, Case{300, 400, 100.0 / 3}}) {
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.current);
        // A third of a hundred has no exact double, so the comparison allows for the last few
        // bits.
        EXPECT_DOUBLE_EQ(analytics_rows::trendPercent(rs(c.current), rs(c.previous)), c.percent);
    }
}

TEST(AnalyticsTrendTest, ThePreviousWindowEndsWhereThePeriodStarts)
{
    const QDate wednesday(2026, 1, 14);
    struct Case {
        ReportPeriod period;
        QDate first, end;
    };
    // The window is the whole calendar period before this one, not the same number of days counted
    // back: for January that is December of the year before. Its end is the day the current period
    // starts on, and that day is not part of it.
    for (const Case& c : {Case{ReportPeriod::daily, QDate(2026, 1, 13), wednesday}, Case{ReportPeriod::weekly, QDate(2026, 1, 5), QDate(2026, 1, 12)},
                          Case{ReportPeriod::monthly, QDate(2025, 12, 1), QDate(2026, 1, 1)},
                          Case{ReportPeriod::yearly, QDate(2025, 1, 1), QDate(2026, 1, 1)}}) {
        SCOPED_TRACE(int(c.period));
        EXPECT_EQ(analytics_rows::previousWindow(c.period, wednesday), std::pair(c.first, c.end));
    }
}

TEST_F(AnalyticsRowsTest, LastWeeksCollectionsAreCountedAsThisWeeksAre)
{
    // The window runs from Monday the 5th at 00:00 up to, but not including, Monday the 12th at
    // 00:00. What counts is 100 + 40 + 25 = 165.
    entry("first-moment", anlAt(2026, 1, 5, 0, 0), 100, "payment_received");
    entry("sunday-night", anlAt(2026, 1, 11, 23, 59), 40, "payment_received");
    // A sale on credit brings in no money, so it is no collection.
    entry("credit", anlAt(2026, 1, 7), 500, "credit_entry");
    // Falls exactly on the window's end and so belongs to this week; an end that was included
    // would add 700.
    entry("this-monday", anlAt(2026, 1, 12, 0, 0), 700, "payment_received");
    entry("week-before", anlAt(2026, 1, 4, 23, 59), 900, "payment_received");
    entry("deleted", anlAt(2026, 1, 7), 800, "payment_received", "cash", {}, "pending_delete");
    // Money into the till without a party counts as this week's collections count it, once when
    // the cash book mirrors a ledger payment.
    cash("till-in", anlAt(2026, 1, 8, 11), 25, "cash_in");
    cash("till-out", anlAt(2026, 1, 8, 12), 60, "cash_out");
    // Has the id of the ledger payment above, which makes it that payment's copy; counting both
    // would add 40 twice.
    cash("sunday-night", anlAt(2026, 1, 11, 23, 59), 40, "cash_in");
    EXPECT_EQ(analytics_rows::previousCollections(db(), business, ReportPeriod::weekly, anlAt(2026, 1, 14, 15, 30)), rs(165));
}

TEST_F(AnalyticsRowsTest, TheOverviewCountsTheBillsOfThePeriodOfEveryStatus)
{
    const QDateTime now = anlAt(2026, 1, 14, 15, 30);
    // With no bills the average has nothing to divide by and must come out as zero.
    FinancialOverview none = analytics_rows::overview(db(), business, ReportPeriod::daily, now);
    EXPECT_EQ(none.invoiceCount, 0);
    EXPECT_EQ(none.averageOrderValue, Money());
    EXPECT_EQ(none.taxCollected, Money());

    bill("paid", anlAt(2026, 1, 14, 9), {.total = 100, .tax = 16});
    bill("unpaid", anlAt(2026, 1, 14, 10), {.total = 50.5, .status = "unpaid", .paid = 0, .tax = 8.08});
    // A bill with the status returned is still one of the period's bills here, although the
    // chart's sales leave such bills out.
    bill("returned", anlAt(2026, 1, 14, 11), {.total = 20, .status = "returned"});
    bill("yesterday", anlAt(2026, 1, 13, 23, 59), {.total = 999, .tax = 99});
    bill("deleted", anlAt(2026, 1, 14, 11), {.total = 999, .tax = 99, .sync = "pending_delete"});
    const FinancialOverview o = analytics_rows::overview(db(), business, ReportPeriod::daily, now);
    EXPECT_EQ(o.invoiceCount, 3);
    // 16 + 8.08 = 24.08, with the unpaid bill's tax included.
    EXPECT_EQ(o.taxCollected, Money::fromPaisas(2408));
    // 170.50 over three bills.
    EXPECT_EQ(o.averageOrderValue, Money::fromPaisas(5683));
}

TEST_F(AnalyticsRowsTest, TheTopTenCustomersAndWalkInForIdsNoCustomerHas)
{
    const QDateTime now = anlAt(2026, 1, 14, 15, 30);
    // Customers 1 to 11 get bills of 100 to 1100, one each, so their order is known and there is
    // one more of them than the ranking has places.
    for (int i = 1; i <= 11; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        customer(id, QStringLiteral("Customer %1").arg(i));
        bill(id + "-bill", anlAt(2026, 1, 14, 9), {.total = 100.0 * i, .customer = id});
    }
    // Lifts customer 1 from 100 to 1100, level with customer 11, and gives two bills to count, one
    // of them unpaid.
    bill("c1-again", anlAt(2026, 1, 14, 10), {.total = 1000, .status = "unpaid", .paid = 0, .customer = QStringLiteral("c1")});
    // Outside the month; if it counted, customer 11 would lead alone with 11099.
    bill("c11-last-year", anlAt(2025, 12, 31, 12), {.total = 9999, .customer = QStringLiteral("c11")});
    customer("gone", "Deleted Dar", "pending_delete");
    // This bill names a deleted customer and the next one an id that was never stored. Both show
    // as Walk-in, yet they stay two entries of 1050, because the totals are gathered by id and not
    // by the name shown.
    bill("gone-bill", anlAt(2026, 1, 14, 9), {.total = 1050, .customer = QStringLiteral("gone")});
    bill("never-bill", anlAt(2026, 1, 14, 9), {.total = 1050, .customer = QStringLiteral("never")});
    // The largest bill of all, but it names no customer, so it has no place in the ranking.
    bill("walk-in", anlAt(2026, 1, 14, 9), {.total = 5000});

    const QList<TopCustomer> top = analytics_rows::topCustomers(db(), business, ReportPeriod::monthly, now);
    ASSERT_EQ(top.size(), 10);
    // Equal totals come in any order.
    QStringList leaders;
    // The first four places are two ties, at 1100 and at 1050, so their names are compared as a
    // sorted set and only the totals below are checked by place.
    for (int i = 0; i < 4; ++i)
        leaders << top[i].name + QStringLiteral(" x%1").arg(top[i].invoiceCount);
    leaders.sort();
    EXPECT_EQ(leaders, (QStringList{"Customer 1 x2", "Customer 11 x1", "Walk-in x1", "Walk-in x1"}));
    const qint64 totals[] = {1100, 1100, 1050, 1050, 1000, 900, 800, 700, 600, 500};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top[i].totalAmount, rs(totals[i]));
        // From the fifth place on the totals differ and the order is fixed: index 4 is customer 14
        // - 4 = 10 with 1000, index 9 is customer 5 with 500.
        if (i >= 4)
            EXPECT_EQ(top[i], (TopCustomer{QStringLiteral("Customer %1").arg(14 - i), rs(totals[i]), 1}));
    }
}

TEST_F(AnalyticsRowsTest, TheTopProductsByTheirLinesRevenue)
{
    const QDateTime now = anlAt(2026, 1, 14, 15, 30);
    product("chai", "Chai", 50, 30, 10, 2);
    product("sugar", "Sugar", 20, 15, 10, 2);
    bill("b1", anlAt(2026, 1, 14, 9), {.total = 370});
    // Chai is sold on two bills: 150 + 125 = 275 for 3 + 2.5 = 5.5 units, which puts it ahead of
    // the 200 below.
    line("b1", "chai", 3, 150);
    line("b1", "sugar", 1, 20);
    // No product has this id. Its revenue still ranks, under the name Unknown and not under the
    // name written on the line.
    line("b1", "gone", 2, 200);
    bill("b2", anlAt(2026, 1, 14, 10), {.total = 125});
    line("b2", "chai", 2.5, 125);
    // Yesterday's bill; its 5000 would put sugar first.
    bill("old", anlAt(2026, 1, 13, 10), {.total = 5000});
    line("old", "sugar", 100, 5000);

    const QList<TopProduct> top = analytics_rows::topProducts(db(), business, ReportPeriod::daily, now);
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0], (TopProduct{"Chai", rs(275), 5.5}));
    EXPECT_EQ(top[1], (TopProduct{"Unknown", rs(200), 2}));
    EXPECT_EQ(top[2], (TopProduct{"Sugar", rs(20), 1}));
    // The last argument caps how many products come back; left out, as above, it lets all three
    // through.
    EXPECT_EQ(analytics_rows::topProducts(db(), business, ReportPeriod::daily, now, 1).size(), 1);
}

TEST_F(AnalyticsRowsTest, TheLedgersMoneyByPaymentMethodAsTheEntriesReadIt)
{
    const QDateTime now = anlAt(2026, 1, 14, 15, 30);
    const QDateTime today = anlAt(2026, 1, 14, 9);
    entry("cash", today, 100, "payment_received", "cash");
    // The method is matched without regard to its case or to the spaces around it.
    entry("bank", today, 200, "credit_entry", " BANK ");
    entry("online", today, 300, "payment_given", "online");
    // Each kind of entry adds its amount to its method, whether money came in or went out; nothing
    // is subtracted.
    entry("cheque", today, 400, "debit_entry", "cheque");
    entry("other", today, 500, "credit_entry", "other");
    // A method the entry does not know reads as cash.
    entry("upi", today, 60, "payment_received", "upi");
    entry("yesterday", anlAt(2026, 1, 13, 9), 999, "payment_received", "other");

    const PaymentMethodStats s = analytics_rows::paymentMethods(db(), business, ReportPeriod::daily, now);
    // The fields are cash, bank, online, cheque and other, in that order. Cash is 100 plus the 60
    // of the unknown method.
    EXPECT_EQ(s, (PaymentMethodStats{rs(160), rs(200), rs(300), rs(400), rs(500)}));
}

TEST_F(AnalyticsRowsTest, TheStockPositionOfEveryProduct)
{
    // A shop without products gets an overview of zeros.
    EXPECT_EQ(analytics_rows::stockOverview(db(), business), StockOverview{});
    // Three pieces sell for 150 and cost 90, the whole-rupee part of the sums below. With 3 in
    // stock against a threshold of 5 it also counts as low.
    product("chai", "Chai", 50, 30, 3, 5);
    product("rice", "Rice", 10.55, 7.25, 2.5, 1);
    product("empty", "Empty", 20, 10, 0, 0);
    // Deleted, so the 100,000 it would add to the stock value must be missing and the product not
    // counted.
    product("gone", "Gone", 1000, 1, 100, 0, "pending_delete");
    const StockOverview s = analytics_rows::stockOverview(db(), business);
    // Rice: 26.375 and 18.125, each rounded to the paisa on its own.
    EXPECT_EQ(s.stockValue, rs(150) + Money::fromPaisas(2638));
    EXPECT_EQ(s.stockCost, rs(90) + Money::fromPaisas(1813));
    EXPECT_EQ(s.potentialProfit, s.stockValue - s.stockCost);
    // The product with no stock left is still counted.
    EXPECT_EQ(s.totalProducts, 3);
    // At or below the threshold, 0 at 0 included.
    EXPECT_EQ(s.lowStockCount, 2);
}

TEST_F(AnalyticsRowsTest, ExpenseCategoriesNewestFirstAndOtherForNone)
{
    const QDateTime now = anlAt(2026, 1, 14, 15, 30);
    // The older of two rent entries. A category takes its place from its newest entry, so this
    // early date does not push Rent down the list.
    expense("rent-old", anlAt(2026, 1, 2), 500, QStringLiteral("Rent"));
    // No category here and a blank one on the next line; both go to Other, 100 + 50 = 150.
    expense("bare", anlAt(2026, 1, 5), 100);
    expense("blank", anlAt(2026, 1, 6), 50, QStringLiteral("  "));
    expense("bills", anlAt(2026, 1, 10), 75, QStringLiteral("Electricity"));
    expense("rent-new", anlAt(2026, 1, 14, 9), 200, QStringLiteral("Rent"));
    // Money taken in through the expense book is no expense.
    expense("loan", anlAt(2026, 1, 14, 10), 999, QStringLiteral("Loan"));
    // The tag in the description marks money taken in, so the entry is left out even though its
    // category is an ordinary expense.
    expense("tagged-in", anlAt(2026, 1, 14, 10), 999, QStringLiteral("Rent"), QStringLiteral("[Type:cash_in] refund"));
    expense("december", anlAt(2025, 12, 31, 23), 999, QStringLiteral("Rent"));

    const QList<CategoryAmount> c = analytics_rows::expensesByCategory(db(), business, ReportPeriod::monthly, now);
    // Electricity, last used on the 10th, stands before Other, last used on the 6th, although
    // Other is the larger sum: the order goes by date and not by amount.
    EXPECT_EQ(c, (QList<CategoryAmount>{{"Rent", rs(700)}, {"Electricity", rs(75)}, {"Other", rs(150)}}));
}

TEST(AnalyticsRangeTest, APeriodRunsFromItsLocalFirstMomentToNow)
{
    test::DashboardFixedZone zone{"PKT-5"};
    // 20:00 UTC on Sunday is 01:00 on Monday here: the week is Monday's.
    const QDateTime now(QDate(2026, 1, 11), QTime(20, 0), Qt::UTC);
    // now is given in UTC, so the week's start has to be found from the local date. Taken from the
    // UTC date, Sunday the 11th, the range would start a week too early.
    const ReportDateRange r = reportPeriodRange(ReportPeriod::weekly, now);
    EXPECT_EQ(r.start, anlAt(2026, 1, 12, 0));
    // The same moment is enough here; this equality does not tell in which zone the end is
    // expressed.
    EXPECT_EQ(r.end, now);
}

// What a screen watches: read on the worker for the active business, up to the clock's now.
TEST_F(AnalyticsRowsTest, TheProvidersReadTheActiveBusinessUpToTheClocksNow)
{
    // 10:00 UTC is 15:00 here: sixteen hourly buckets.
    test::FakeClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC));
    // The providers choose the business themselves, so the rows below must be stored under the
    // active one and not under the fixture's own name.
    business = test::run(context().service<BusinessService>().getActiveBusinessId());
    ASSERT_FALSE(business.isEmpty());
    product("chai", "Chai", 50, 30, 3, 5);
    bill("b", anlAt(2026, 1, 15, 14, 30), {.total = 120});

    ReportQueryNotifier<StockOverview>& stock = stockOverviewProvider(context().scope());
    ReportQueryNotifier<ChartDataSeries>& chart = chartDataSeriesProvider(context().scope(), ReportPeriod::daily);
    // Stands in for a screen: it listens and does nothing with the news. The connections end when
    // this object goes out of scope.
    QObject watcher;
    QObject::connect(&stock, &Notifier::changed, &watcher, [] {});
    QObject::connect(&chart, &Notifier::changed, &watcher, [] {});
    // The value stays empty until the read on the worker has come back, so it is tested for
    // presence before its content on every try.
    EXPECT_TRUE(test::waitUntil([&] { return stock.state().value && stock.state().value->totalProducts == 1; }));
    // The wait above does not stop the test when it runs out, so value_or keeps an absent result
    // from being dereferenced.
    EXPECT_EQ(stock.state().value.value_or(StockOverview{}).stockValue, rs(150));
    EXPECT_TRUE(test::waitUntil([&] { return chart.state().value && chart.state().value->sales.size() == 16; }));
    // The bill of 14:30 falls in the hour that starts at 14:00. QList's value(14) gives an empty
    // point when the list is shorter, so a failed wait ends in a failed check and not in a crash.
    EXPECT_EQ(chart.state().value.value_or(ChartDataSeries{}).sales.value(14).value, rs(120));
}

} // namespace
} // namespace tv
