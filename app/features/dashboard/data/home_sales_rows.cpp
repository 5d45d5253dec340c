#include "home_sales_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/pos/data/bill_sums.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <algorithm>

namespace tv::home_sales_rows {

Money daySales(SqliteConnection& c, const QString& businessId, const QDate& day)
{
    return salesOfDays(c, businessId, day, day);
}

namespace {

// The day's-sales rule's two parts, each its sum's cell and its condition beside the dates.
const QByteArray kBillPaisas = bill_sums::netTotalPaisas();
const QByteArray kBillCounted = QByteArray("i.business_id = ? AND ") + bill_sums::kCountedBill;
constexpr char kEntryPaisas[] = "CAST(ROUND(t.amount * 100) AS INTEGER)";
constexpr char kEntryCounted[] =
    "t.business_id = ? AND coalesce(t._sync_status, '') <> 'pending_delete' AND (t.sub_type = 'credit_entry' OR (coalesce(t.sub_type, '') = '' "
    "AND t.type = 'credit')) AND coalesce(t.voucher_id, '') = '' AND coalesce(t.is_opening_balance, 0) = 0 AND coalesce(trim(t.customer_id), '') <> '' "
    "AND coalesce(trim(t.supplier_id), '') = ''";

} // namespace

Money salesOfDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last)
{
    const QByteArray sql = "SELECT (SELECT coalesce(sum(" + kBillPaisas + "), 0) FROM invoices i WHERE " + kBillCounted + " AND " +
                           local_days::within("i.created_at") + ") + (SELECT coalesce(sum(" + kEntryPaisas + "), 0) FROM transactions t WHERE " +
                           kEntryCounted + " AND " + local_days::within("t.transaction_date") + ")";
    QVariantList binds{businessId};
    binds += local_days::binds(first, last.addDays(1));
    binds += businessId;
    binds += local_days::binds(first, last.addDays(1));
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

namespace {

// A run this short has every row on a day its zone decides: read run by run, each row would be
// read with the runs either side of it as well.
constexpr qint64 kShortRunDays = 3;

// Short runs no more than this many days apart share one pass: the few days between cost less
// than another range read.
constexpr qint64 kPassGapDays = 2;

bool isShortRun(const std::pair<QDate, QDate>& run)
{
    return run.first <= run.second && run.first.daysTo(run.second) < kShortRunDays;
}

// The sales of each local day from first to last, read in one pass: every counted row of those
// days once, grouped under the local day its date falls on (the rule within() counts by).
QHash<QString, qint64> salesByDay(SqliteConnection& c, const QString& businessId, const QList<std::pair<QDate, QDate>>& passes)
{
    QHash<QString, qint64> out;
    if (passes.isEmpty())
        return out;
    QByteArray rows;
    QVariantList binds;
    for (const auto& [first, last] : passes) {
        const QVariantList texts{first.addDays(-1).toString(Qt::ISODate), last.addDays(2).toString(Qt::ISODate)};
        if (!rows.isEmpty())
            rows += " UNION ALL ";
        rows += "SELECT substr(" + local_days::wallClock("i.created_at") + ", 1, 10) AS day, " + kBillPaisas + " AS paisas FROM invoices i WHERE " +
                kBillCounted + " AND i.created_at >= ? AND i.created_at < ? UNION ALL SELECT substr(" + local_days::wallClock("t.transaction_date") +
                ", 1, 10), " + kEntryPaisas + " FROM transactions t WHERE " + kEntryCounted +
                " AND t.transaction_date >= ? AND t.transaction_date < ?";
        binds << businessId;
        binds += texts;
        binds << businessId;
        binds += texts;
    }
    c.eachRow("SELECT day, sum(paisas) FROM (" + rows + ") WHERE day IS NOT NULL GROUP BY day", binds,
              [&](const SqliteCells& cells) { out.insert(QString::fromUtf8(cells.bytes(0)), cells.integer(1)); });
    return out;
}

} // namespace

QList<Money> salesOfRuns(SqliteConnection& c, const QString& businessId, const QList<std::pair<QDate, QDate>>& runs)
{
    QList<Money> out;
    if (runs.isEmpty())
        return out;
    // Short runs (a chart's days, today, yesterday) are summed from one pass over their days;
    // each longer run its own pair of sums by the day's rule, all in one statement: a long run's
    // index range reads its days and one either side, and only the rows of its first and last
    // days are read as dates.
    QList<std::pair<QDate, QDate>> shortRuns;
    for (const auto& run : runs)
        if (isShortRun(run))
            shortRuns << run;
    std::sort(shortRuns.begin(), shortRuns.end());
    QList<std::pair<QDate, QDate>> passes;
    for (const auto& run : shortRuns) {
        if (!passes.isEmpty() && passes.last().second.daysTo(run.first) <= kPassGapDays)
            passes.last().second = std::max(passes.last().second, run.second);
        else
            passes << run;
    }
    const QHash<QString, qint64> byDay = salesByDay(c, businessId, passes);

    QByteArray sql;
    QVariantList binds;
    QList<qsizetype> longAt;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (isShortRun(runs[i]))
            continue;
        sql += sql.isEmpty() ? "SELECT " : ", ";
        sql += "(SELECT coalesce(sum(" + kBillPaisas + "), 0) FROM invoices i WHERE " + kBillCounted + " AND " + local_days::spanning("i.created_at") +
               ") + (SELECT coalesce(sum(" + kEntryPaisas + "), 0) FROM transactions t WHERE " + kEntryCounted + " AND " +
               local_days::spanning("t.transaction_date") + ")";
        const QVariantList days = local_days::spanningBinds(runs[i].first, runs[i].second.addDays(1));
        binds << businessId;
        binds += days;
        binds << businessId;
        binds += days;
        longAt << i;
    }
    QList<qint64> longSums;
    if (!sql.isEmpty())
        c.eachRow(sql, binds, [&](const SqliteCells& cells) {
            for (qsizetype k = 0; k < longAt.size(); ++k)
                longSums << cells.integer(int(k));
        });
    out.reserve(runs.size());
    qsizetype nextLong = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const auto& [first, last] = runs[i];
        if (nextLong < longAt.size() && longAt[nextLong] == i) {
            out << Money::fromPaisas(longSums.value(nextLong++));
            continue;
        }
        qint64 paisas = 0;
        for (QDate d = first; d <= last; d = d.addDays(1))
            paisas += byDay.value(d.toString(Qt::ISODate));
        out << Money::fromPaisas(paisas);
    }
    return out;
}

} // namespace tv::home_sales_rows
