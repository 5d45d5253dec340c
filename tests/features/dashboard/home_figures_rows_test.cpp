// The home's figures as the books' aggregates count them, beside the rules the home used to
// count them by over whole lists: the same rows, stored as another counter or the backend writes
// them, give the same figures; the one row where the rules part says why.
#include "features/dashboard/data/home_figures_rows.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "features/dashboard/services/dashboard_chart_helper.h"
#include "features/dashboard/services/dashboard_figures_calculator.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/pos/models/invoice_model.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// A fixture that writes rows straight into the local database with SQL, so a test decides each
// column's exact text, and reads them back either through the aggregates or, by `listed`, as the
// models the older list rules take.
class HomeFiguresRowsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Fetched once, because every helper below writes this id and `listed` filters by it. An
        // empty id fails the set-up, and the test body then does not run.
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    // Amounts go in as positive rupees. A given `returnedFrom` is what makes the row a return
    // bill; without one the column is bound as NULL.
    void bill(const char* id, double total, const QString& at, std::optional<QString> returnedFrom = {}, const char* sync = "synced")
    {
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at, returned_from_invoice_id, _sync_status) "
                 "VALUES (?, ?, ?, ?, 'paid', ?, ?, ?)",
                 {id, business, QStringLiteral("INV-") + id, total, at, returnedFrom ? QVariant(*returnedFrom) : QVariant(), sync});
    }
    void entry(const char* id, double amount, const QString& at, const char* party, const char* subType, QVariantMap more = {})
    {
        // The party's name picks its column: one starting with "metro" goes into `supplier_id`,
        // any other into `customer_id`, and the other column stays NULL. `type` is 'credit' in
        // every row, so the kinds of entry differ by `sub_type` and by the party's column.
        const bool supplier = QByteArray(party).startsWith("metro");
        db().run("INSERT INTO transactions (id, business_id, customer_id, supplier_id, amount, type, sub_type, transaction_date, voucher_id, "
                 "notes, is_opening_balance) VALUES (?, ?, ?, ?, ?, 'credit', ?, ?, ?, ?, ?)",
                 {id, business, supplier ? QVariant() : QVariant(party), supplier ? QVariant(party) : QVariant(), amount, subType, at,
                  more.value("voucher_id"), more.value("notes"), more.value("opening", 0)});
    }
    void cash(const char* id, const char* direction, double amount, const QString& at, const char* category)
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date) VALUES (?, ?, ?, ?, ?, ?)",
                 {id, business, direction, amount, category, at});
    }
    void expense(const char* id, double amount, const QString& at, const QVariant& description = {}, const QVariant& category = {})
    {
        // The one date fills both `expense_date` and `created_at`, so the two cannot disagree in
        // these tests.
        db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, expense_date, created_at, description, category) "
                 "VALUES (?, ?, 'rent', ?, ?, ?, ?, ?)",
                 {id, business, amount, at, at, description, category});
    }
    void customer(const char* id, const char* sync = "synced")
    {
        db().run("INSERT INTO customers (id, business_id, name, phone_number, _sync_status) VALUES (?, ?, ?, '0300', ?)", {id, business, id, sync});
    }

    // The rows as the stores held them: every row of the business but those waiting for their delete.
    template <typename Model>
    QList<Model> listed(const char* table)
    {
        QList<Model> out;
        // Without the coalesce a NULL status would make the comparison NULL, and SQL would drop
        // the row as if it were waiting for its delete.
        for (const QVariantMap& row : db().query(QByteArray("SELECT * FROM ") + table + " WHERE business_id = ? AND coalesce(_sync_status, '') "
                                                 "<> 'pending_delete'",
                                                 {business})) {
            QString error;
            const std::optional<Model> m = Model::fromJson(QJsonObject::fromVariantMap(row), &error);
            EXPECT_TRUE(m) << table << ": " << error.toStdString();
            // EXPECT_TRUE records a failure but carries on, so this check keeps an unreadable row
            // from dereferencing an empty optional.
            if (m)
                out.append(*m);
        }
        return out;
    }

    QString business;
};

// The default time has no zone suffix, so it is read as local time; a suffix such as "Z" or
// "+00:00" in `time` fixes the instant instead.
QString at(int month, int day, const char* time = "T10:00:00")
{
    return QDate(2026, month, day).toString(Qt::ISODate) + QLatin1String(time);
}

TEST_F(HomeFiguresRowsTest, TheAggregatesCountAsTheListsWereCounted)
{
    // Must stand before `now` and the rows, since local times are worked out from the zone in
    // force. Its destructor restores the machine's zone even when an assertion leaves the test
    // early.
    test::DashboardFixedZone zone("PKT-5");
    const QDateTime now(QDate(2026, 12, 17), QTime(15, 0), Qt::LocalTime);
    struct Case {
        const char* what;
        // Rows are not cleared between cases, so each case's figures are running totals over its
        // own rows and those of all the cases before it. Adding, moving or dropping a case changes
        // the expected figures of the later ones.
        std::function<void()> write;
        // The figures after it, the month's chart in its six stretches of days.
        QList<qint64> chart;
        qint64 purchases, expenses, customers;
        // What the month's sales were over the lists, where the two part.
        std::optional<qint64> listsSales{};
    };
    // The bars stand for days 1-5, 6-10, 11-15, 16-20, 21-25 and 26 to the month's end. The second
    // bill shows the zone at work: 19:30 UTC plus five hours is 00:30 on the 6th, so its 40 lands
    // in the second bar, not the first.
    const Case cases[] = {
        {"nothing yet", [] {}, {0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"a bill on the 3rd", [&] { bill("b1", 150, at(12, 3)); }, {150, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"19:30 UTC on the 5th is the 6th here", [&] { bill("b2", 40, at(12, 5, "T19:30:00Z")); }, {150, 40, 0, 0, 0, 0}, 0, 0, 0},
        {"a return bill of its own takes its total off", [&] { bill("r1", 30, at(12, 4), QStringLiteral("b1")); }, {120, 40, 0, 0, 0, 0}, 0, 0, 0},
        {"last month's bill and one waiting for its delete count nothing", [&] {
             // The last millisecond of November in local time, which tests the month's lower edge
             // from outside.
             bill("old", 999, at(11, 30, "T23:59:59.999"));
             bill("gone", 500, at(12, 12), {}, "pending_delete");
         }, {120, 40, 0, 0, 0, 0}, 0, 0, 0},
        {"a credit sale typed into a customer's ledger", [&] { entry("t1", 25, at(12, 16), "ali", "credit_entry"); }, {120, 40, 0, 25, 0, 0}, 0, 0, 0},
        {"the bill's own ledger entry is the bill's", [&] {
             // Bill and entry are both 70 on the 21st, and the fifth bar shows 70 rather than 140.
             // The earlier entry t1, with no voucher or notes, did count as a sale of its own.
             bill("b3", 70, at(12, 21));
             entry("t2", 70, at(12, 21), "ali", "credit_entry", {{"voucher_id", "v-b3"}, {"notes", "Sale Invoice: SV-b3 - Ali"}});
         }, {120, 40, 0, 25, 70, 0}, 0, 0, 0},
        {"an opening balance and a payment are no sale", [&] {
             entry("t3", 300, at(12, 2), "ali", "credit_entry", {{"opening", 1}});
             entry("t4", 80, at(12, 2), "ali", "payment_received");
         }, {120, 40, 0, 25, 70, 0}, 0, 0, 0},
        {"goods from a supplier on credit are bought", [&] { entry("t5", 900, at(12, 8), "metro", "credit_entry"); }, {120, 40, 0, 25, 70, 0}, 900, 0, 0},
        {"goods bought for cash, and the cash-book copy of a supplier's payment", [&] {
             // 900 on credit plus this 200 makes 1100; the category matches despite its spaces and
             // small letter. The 60 paid to the supplier adds nothing, neither as the ledger's
             // debit entry nor as the cash-book row sharing its id t6, and c2 falls in November.
             cash("c1", "cash_out", 200, at(12, 9), " purchase ");
             entry("t6", 60, at(12, 10), "metro", "debit_entry");
             cash("t6", "cash_out", 60, at(12, 10), "Purchase");
             cash("c2", "cash_out", 10, at(11, 29), "Purchase");
         }, {120, 40, 0, 25, 70, 0}, 1100, 0, 0},
        {"expenses of the month; 19:00 UTC on the 30th is the 1st here", [&] {
             // 45 + 20 = 65: e2 falls exactly on local midnight of 1 December and counts, while
             // e3, at ten in the morning of 30 November, does not.
             expense("e1", 45, at(12, 17));
             expense("e2", 20, at(11, 30, "T19:00:00+00:00"));
             expense("e3", 5, at(11, 30));
         }, {120, 40, 0, 25, 70, 0}, 1100, 65, 0},
        {"money the expense book took in lowers them, by its tag in any letter case or its category", [&] {
             // 65 - 15 - 10 + 8 = 48. The last row shows that a tag outranks the category: tagged
             // as cash out, it is still an expense though filed under "Sales".
             expense("e4", 15, at(12, 3), QStringLiteral("Refund [TYPE:CASH_IN]"));
             expense("e5", 10, at(12, 4), {}, QStringLiteral(" Sales "));
             expense("e6", 8, at(12, 5), QStringLiteral("Petrol [Type:cash_out]"), QStringLiteral("Sales"));
         }, {120, 40, 0, 25, 70, 0}, 1100, 48, 0},
        {"customers, not one waiting for its delete", [&] {
             customer("ali");
             customer("khalid");
             customer("left", "pending_delete");
         }, {120, 40, 0, 25, 70, 0}, 1100, 48, 2},
        // The books count a sale as its bill or its ledger entry; money the cash book took in
        // under "Sales" is the till's figure, as it is for the day's sales beside the chart.
        {"a sale typed into the cash book is money in, not a sale", [&] { cash("c3", "cash_in", 500, at(12, 11), "Sales"); },
         {120, 40, 0, 25, 70, 0}, 1100, 48, 2, 255 + 500},
        // Inside a stretch a date counts by its text; within a day of its edges by its instant.
        {"dates whose zone takes them across a stretch's edge, or leaves them inside it", [&] {
             bill("z1", 11, "2026-12-06T02:00:00+09:00"); // the 5th, 22:00 here
             bill("z2", 13, "2026-12-05T20:00:00Z");      // the 6th, 01:00 here
             bill("z3", 17, "2026-12-03T21:00:00Z");      // the 4th
             // 23:30 at two hours behind UTC is 01:30 UTC on the 11th, or 06:30 here, so the 19
             // goes to the third bar although its text says the 10th.
             entry("z4", 19, "2026-12-10T23:30:00-02:00", "ali", "credit_entry"); // the 11th
             // 03:00 at +08:00 is 19:00 UTC on 30 November, the month's first instant here, so the
             // 7 lifts purchases to 1107. The next row, an hour earlier, stays out.
             cash("z5", "cash_out", 7, "2026-12-01T03:00:00+08:00", "Purchase");  // the 1st, midnight here
             cash("z6", "cash_out", 3, "2026-12-01T03:00:00+09:00", "Purchase");  // the 30th of November
         }, {148, 53, 19, 25, 70, 0}, 1107, 48, 2, 255 + 500 + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes before reading, so the figures include this case's rows.
        c.write();
        const HomeFigures f = home_figures_rows::read(db(), business, DashboardChartHelper::kThisMonth, now);
        QList<Money> chart;
        for (qint64 r : c.chart)
            chart << rs(r);
        // Compared with the hand-written figures first; the list rules are then compared with the
        // same result, so the two cannot pass by being wrong together.
        EXPECT_EQ(f.series.amounts, chart);
        EXPECT_EQ(f.series.labels.first(), QStringLiteral("1-5 Dec"));
        EXPECT_EQ(f.monthSales, f.series.total);
        EXPECT_EQ(f.monthPurchases, rs(c.purchases));
        EXPECT_EQ(f.monthExpenses, rs(c.expenses));
        EXPECT_EQ(f.customers, c.customers);

        const QList<InvoiceModel> bills = listed<InvoiceModel>("invoices");
        const QList<TransactionModel> ledger = listed<TransactionModel>("transactions");
        const QList<CashEntryModel> cashBook = listed<CashEntryModel>("cash_entries");
        const DashboardChartSeries lists = DashboardChartHelper::computeSalesOverviewSeries(bills, ledger, cashBook, DashboardChartHelper::kThisMonth, now);
        // Where the two part, the cash-book sale also changes the lists' bars, so just the total
        // is compared. Otherwise the whole series must match.
        if (c.listsSales)
            EXPECT_EQ(lists.total, rs(*c.listsSales));
        else
            EXPECT_EQ(lists, f.series);
        EXPECT_EQ(dashboard_figures::monthPurchases(ledger, cashBook, now), f.monthPurchases);
        EXPECT_EQ(dashboard_figures::monthExpenses(listed<ExpenseEntryModel>("expense_entries"), now), f.monthExpenses);
    }
}

// Each period's bars: the year's months, the last seven days, and the month for any other name;
// a period other than the month reads the month's sales beside it.
TEST_F(HomeFiguresRowsTest, ThePeriodsAndTheirBars)
{
    test::DashboardFixedZone zone("PKT-5");
    const QDateTime now(QDate(2026, 12, 17), QTime(15, 0), Qt::LocalTime);
    bill("feb", 100, at(2, 10));
    bill("dec-11", 30, at(12, 11));
    bill("dec-16", 7, at(12, 16, "T23:30:00"));
    // 21:00 UTC on the 16th, yet already the 17th here, so it belongs to today's sales and not
    // yesterday's.
    bill("dec-17", 5, at(12, 17, "T02:00:00+05:00"));
    // The first instant after December, which must stay out of the year's last bar as well as the
    // month.
    bill("next-year", 1, "2027-01-01T00:00:00");
    struct Case {
        QString period;
        int bars;
        QString firstLabel;
        QList<std::pair<int, qint64>> filled; // bar, rupees
    };
    // December holds 30 + 7 + 5 = 42, the year's last bar. The seven days run from the 11th to the
    // 17th, today included, so the bills fall in bars 0, 5 and 6; in the month, the 16th and 17th
    // share bar 3 as 12.
    const Case cases[] = {
        {DashboardChartHelper::kThisYear, 12, QStringLiteral("Jan"), {{1, 100}, {11, 42}}},
        {DashboardChartHelper::kLast7Days, 7, QStringLiteral("11 Dec"), {{0, 30}, {5, 7}, {6, 5}}},
        {DashboardChartHelper::kThisMonth, 6, QStringLiteral("1-5 Dec"), {{2, 30}, {3, 12}}},
        {QStringLiteral("Some day"), 6, QStringLiteral("1-5 Dec"), {{2, 30}, {3, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period.toStdString());
        const HomeFigures f = home_figures_rows::read(db(), business, c.period, now);
        EXPECT_EQ(f.period, c.period);
        // An assert rather than an expect, because `first()` below needs a list that is not empty.
        ASSERT_EQ(f.series.amounts.size(), c.bars);
        EXPECT_EQ(f.series.labels.first(), c.firstLabel);
        // Bars not named in `filled` keep a default amount, so a bill landing in a wrong bar fails
        // too.
        QList<Money> expected(c.bars);
        for (const auto& [at, rupees] : c.filled)
            expected[at] = rs(rupees);
        EXPECT_EQ(f.series.amounts, expected);
        // The same three figures are expected whatever the period: 42 leaves out February's 100
        // even when the chart covers the year.
        EXPECT_EQ(f.monthSales, rs(42));
        EXPECT_EQ(f.todaySales, rs(5));
        EXPECT_EQ(f.yesterdaySales, rs(7));
    }
}

} // namespace
} // namespace tv
