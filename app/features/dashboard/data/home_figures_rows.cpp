/*
 * Works out one business's home figures with SQL sums, in a ledger half and a sales half that
 * joined() puts together. Sales for the chart, the month, today and yesterday overlap, so
 * daySalesOf cuts their days into separate runs and reads those once; DaySales::of then adds the
 * runs back up for each period. Purchases, expenses and the customer count have queries of their
 * own. Periods include their last day, while the SQL helpers are given the day after it as the
 * end.
 */
#include "home_figures_rows.h"

#include "home_sales_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/dashboard/services/dashboard_chart_helper.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/ledger/data/ledger_figures.h"

#include <algorithm>

namespace tv::home_figures_rows {

namespace {

// The coalesce keeps rows with no sync status: NULL <> 'pending_delete' is NULL in SQL, which
// would drop them. The column has no table prefix, so this suits queries over a single table.
constexpr char kNotDeleted[] = "coalesce(_sync_status, '') <> 'pending_delete'";

} // namespace

namespace {

// The sales of the days some periods ask for, read once: the periods cut the days into runs that
// each lie wholly inside or outside every period, so a period's sum is the sum of its runs.
struct DaySales {
    // runs and sums are parallel: sums[i] belongs to runs[i].
    QList<std::pair<QDate, QDate>> runs;
    QList<Money> sums;
    Money of(const QDate& from, const QDate& to) const
    {
        Money sum;
        // Only whole runs are added, so ask only for periods that were given to daySalesOf. With
        // runs 1–9 and 10–10, asking for 5–10 would give the 10th alone.
        for (qsizetype i = 0; i < runs.size(); ++i)
            if (runs[i].first >= from && runs[i].second <= to)
                sum += sums.value(i);
        return sum;
    }
};

DaySales daySalesOf(SqliteConnection& c, const QString& businessId, const QList<std::pair<QDate, QDate>>& periods)
{
    QList<QDate> cuts;
    // Each period adds its first day and the day after its last as cuts; a reversed period adds
    // none.
    for (const auto& [first, last] : periods)
        if (first <= last)
            cuts << first << last.addDays(1);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    DaySales out;
    // Neighbouring cuts bound one run. For 1–31 May, the 10th and the 9th, the cuts are 1, 9, 10,
    // 11 May and 1 June, giving the runs 1–8, 9, 10 and 11–31.
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const QDate first = cuts[i], last = cuts[i + 1].addDays(-1);
        // Days between two periods belong to neither and are not read: 1–2 and 8–9 leave out the
        // run 3–7.
        if (std::any_of(periods.begin(), periods.end(), [&](const auto& p) { return p.first <= first && last <= p.second; }))
            out.runs << std::pair{first, last};
    }
    out.sums = home_sales_rows::salesOfRuns(c, businessId, out.runs);
    return out;
}

QList<std::pair<QDate, QDate>> periodsOf(const QList<DashboardChartHelper::Bucket>& buckets)
{
    QList<std::pair<QDate, QDate>> out;
    for (const DashboardChartHelper::Bucket& b : buckets)
        out << std::pair{b.first, b.last};
    return out;
}

// The sums are in bucket order, one for each bar, and sales must have been read for these same
// buckets.
DashboardChartSeries seriesOf(const QList<DashboardChartHelper::Bucket>& buckets, const DaySales& sales)
{
    QList<Money> sums;
    sums.reserve(buckets.size());
    for (const DashboardChartHelper::Bucket& b : buckets)
        sums << sales.of(b.first, b.last);
    return DashboardChartHelper::seriesOf(buckets, sums);
}

} // namespace

DashboardChartSeries salesSeries(SqliteConnection& c, const QString& businessId, const QString& period, const QDateTime& now,
                                 const AppLocale& locale)
{
    const QList<DashboardChartHelper::Bucket> buckets = DashboardChartHelper::bucketsOf(period, now, locale);
    return seriesOf(buckets, daySalesOf(c, businessId, periodsOf(buckets)));
}

Money purchases(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last)
{
    // A supplier's credit entry raises what the business owes them: goods got from them. A cash
    // payment under "Purchase" is goods bought for cash, unless it is the cash-book copy of a
    // ledger entry (it then carries that entry's id): paying a supplier is no purchase of its own.
    const QByteArray sql =
        QByteArray("SELECT (SELECT coalesce(sum(CAST(ROUND(t.amount * 100) AS INTEGER)), 0) FROM transactions t WHERE t.business_id = ? AND ") +
        "coalesce(t._sync_status, '') <> 'pending_delete' AND (t.sub_type = 'credit_entry' OR (coalesce(t.sub_type, '') = '' AND t.type = 'credit')) "
        "AND coalesce(trim(t.supplier_id), '') <> '' AND coalesce(trim(t.customer_id), '') = '' AND " +
        local_days::spanning("t.transaction_date") +
        ") + (SELECT coalesce(sum(CAST(ROUND(e.amount * 100) AS INTEGER)), 0) FROM cash_entries e WHERE e.business_id = ? "
        "AND coalesce(e._sync_status, '') <> 'pending_delete' AND e.direction = 'cash_out' AND lower(trim(coalesce(e.category, ''))) = 'purchase' "
        "AND NOT EXISTS (SELECT 1 FROM transactions l WHERE l.id = e.id) AND " +
        local_days::spanning("e.entry_date") + ")";
    // The binds follow the order of the placeholders: business and days for the ledger sum, then
    // both again for the cash sum.
    QVariantList binds{businessId};
    binds += local_days::spanningBinds(first, last.addDays(1));
    binds += businessId;
    binds += local_days::spanningBinds(first, last.addDays(1));
    // Each amount is rounded to whole paisas before summing, so 0.1 and 0.2 add up as 10 + 20 = 30
    // without floating-point drift.
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

Money expenses(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last)
{
    // Money taken in through the expense book lowers the month's expenses: out less in.
    const QByteArray sql = "SELECT coalesce(sum(CASE WHEN " + expense_book_rows::cashIn("description", "category") +
                           " = 1 THEN -1 ELSE 1 END * CAST(ROUND(amount * 100) AS INTEGER)), 0) FROM expense_entries WHERE business_id = ? AND " +
                           kNotDeleted + " AND " + local_days::spanning("expense_date");
    QVariantList binds{businessId};
    binds += local_days::spanningBinds(first, last.addDays(1));
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

qint64 customers(SqliteConnection& c, const QString& businessId)
{
    return c.scalar(QByteArray("SELECT count(*) FROM customers WHERE business_id = ? AND ") + kNotDeleted, {businessId}).toLongLong();
}

LedgerHalf readLedgerHalf(SqliteConnection& c, const QString& businessId, const QDateTime& now)
{
    LedgerHalf h;
    h.ledger = ledger_figures::dashboard(c, businessId, now);
    h.recent = ledger_figures::newestEntries(c, businessId, HomeFigures::kRecentEntries);
    return h;
}

SalesHalf readSalesHalf(SqliteConnection& c, const QString& businessId, const QString& period, const QDateTime& now, const AppLocale& locale)
{
    const QDate today = now.toLocalTime().date();
    const QDate monthStart(today.year(), today.month(), 1);
    // Stepping back from the next month's first day finds the length of the month: 1 February 2024
    // leads to 1 March, then 29 February.
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    SalesHalf h;
    h.period = period;
    // The chart's days, the month's and the two days of the hero in one read.
    const QList<DashboardChartHelper::Bucket> buckets = DashboardChartHelper::bucketsOf(period, now, locale);
    // No locale is passed because only this series' total is used, never its labels.
    const QList<DashboardChartHelper::Bucket> month = DashboardChartHelper::bucketsOf(DashboardChartHelper::kThisMonth, now);
    const DaySales sales =
        daySalesOf(c, businessId, periodsOf(buckets) + periodsOf(month) + QList{std::pair{today, today}, std::pair{today.addDays(-1), today.addDays(-1)}});
    h.series = seriesOf(buckets, sales);
    // The month's sales are the total of the month's chart: bars never below zero.
    h.monthSales = seriesOf(month, sales).total;
    h.monthPurchases = purchases(c, businessId, monthStart, monthEnd);
    h.monthExpenses = expenses(c, businessId, monthStart, monthEnd);
    // On the first of a month yesterday lies outside the month's days, so both days were also
    // given to daySalesOf as periods of their own.
    h.todaySales = sales.of(today, today);
    h.yesterdaySales = sales.of(today.addDays(-1), today.addDays(-1));
    h.customers = customers(c, businessId);
    return h;
}

// Both halves are taken by value so that the list, the period and the series can be moved out
// instead of copied.
HomeFigures joined(LedgerHalf ledger, SalesHalf sales)
{
    HomeFigures f;
    f.ledger = ledger.ledger;
    f.recent = std::move(ledger.recent);
    f.period = std::move(sales.period);
    f.series = std::move(sales.series);
    f.monthSales = sales.monthSales;
    f.monthPurchases = sales.monthPurchases;
    f.monthExpenses = sales.monthExpenses;
    f.todaySales = sales.todaySales;
    f.yesterdaySales = sales.yesterdaySales;
    f.customers = sales.customers;
    return f;
}

// Both halves use the one connection, and C++ leaves open which argument is evaluated first, so
// neither half may rely on the other having run.
HomeFigures read(SqliteConnection& c, const QString& businessId, const QString& period, const QDateTime& now, const AppLocale& locale)
{
    return joined(readLedgerHalf(c, businessId, now), readSalesHalf(c, businessId, period, now, locale));
}

} // namespace tv::home_figures_rows
