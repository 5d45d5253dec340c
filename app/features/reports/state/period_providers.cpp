/*
 * Serves a report period in two ways. The totals and the bills summary are notifiers kept in a
 * provider scope, one for each period. The entries and the bills are coroutines that fetch one
 * page per call through ofActiveBusiness, which finds the business and runs the read on the
 * worker. Both ways take the clock inside the read, so the period follows the time of reading and
 * not that of asking.
 */
#include "period_providers.h"

#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "features/reports/data/period_rows.h"
#include "features/reports/state/report_range_key.h"
#include "features/reports/state/report_tables.h"

namespace tv {

// Outside an anonymous namespace: g++ warns about coroutine frames of internal templates.
namespace period_reads {

// A read of the active business's books on the worker, the clock taken there; nothing without a
// business.
template <typename T>
QCoro::Task<QueryOutcome<T>> ofActiveBusiness(AppContext& context, QString what, QString failure,
                                               std::function<T(SqliteConnection&, const QString&, const QDateTime&)> read)
{
    // Held in a named variable so that the task lives in the coroutine frame until its await is
    // over.
    QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await std::move(asking);
    // No business is not a failure: the caller gets a default value, for the lists an empty one,
    // and no failure text.
    if (business.isEmpty())
        co_return QueryOutcome<T>{T{}, {}};
    // Narrows the read to the one argument the worker supplies. The business is copied in, so the
    // job keeps the one that was active when it was asked for.
    std::function<T(SqliteConnection&)> job = [read = std::move(read), business](SqliteConnection& c) { return read(c, business, Clock::instance().now()); };
    QCoro::Task<QueryOutcome<T>> reading = worker_read::onWorker<T>(context, std::move(what), std::move(failure), std::move(job));
    co_return co_await std::move(reading);
}

} // namespace period_reads

// The key is the period alone; the bills summary uses the same key with another notifier type.
ReportQueryNotifier<PeriodFigures>& reportStatsProvider(ProviderScope& scope, ReportPeriod period)
{
    return scope.get<ReportQueryNotifier<PeriodFigures>>(
        [&scope, period] {
            return new ReportQueryNotifier<PeriodFigures>(
                scope, QStringLiteral("Period figures"), QStringLiteral("The period's figures could not be read"), reportBookTables(),
                [period](SqliteConnection& c, const QString& business) { return period_rows::figures(c, business, period, Clock::instance().now()); });
        },
        KeepAlive::no, reportPeriodKey(period));
}

ReportQueryNotifier<PeriodBillsSummary>& periodBillsSummaryProvider(ProviderScope& scope, ReportPeriod period)
{
    return scope.get<ReportQueryNotifier<PeriodBillsSummary>>(
        [&scope, period] {
            return new ReportQueryNotifier<PeriodBillsSummary>(
                scope, QStringLiteral("Period bills"), QStringLiteral("The period's bills could not be read"), reportBookTables(),
                [period](SqliteConnection& c, const QString& business) {
                    // The start is worked out at each read, so after midnight the next read of a
                    // day's bills begins at the new day.
                    return period_rows::billsSummary(c, business, period_rows::startOf(period, Clock::instance().now()));
                });
        },
        KeepAlive::no, reportPeriodKey(period));
}

// An offset of 100 with a count of 50 skips 100 entries and returns up to 50. Each page takes its
// own time, so pages read on either side of midnight can belong to different periods.
QCoro::Task<QueryOutcome<QList<TransactionModel>>> readPeriodEntries(AppContext& context, ReportPeriod period, qint64 offset, int count)
{
    std::function<QList<TransactionModel>(SqliteConnection&, const QString&, const QDateTime&)> read =
        [period, offset, count](SqliteConnection& c, const QString& business, const QDateTime& now) {
            return period_rows::entries(c, business, period, now, offset, count);
        };
    QCoro::Task<QueryOutcome<QList<TransactionModel>>> reading = period_reads::ofActiveBusiness<QList<TransactionModel>>(
        context, QStringLiteral("Period entries"), QStringLiteral("The period's entries could not be read"), std::move(read));
    co_return co_await std::move(reading);
}

QCoro::Task<QueryOutcome<QList<InvoiceModel>>> readPeriodBills(AppContext& context, ReportPeriod period, qint64 offset, int count)
{
    std::function<QList<InvoiceModel>(SqliteConnection&, const QString&, const QDateTime&)> read =
        [period, offset, count](SqliteConnection& c, const QString& business, const QDateTime& now) {
            // Passes on the start alone, as the bills summary does, so the list and its summary
            // cover the same bills.
            return period_rows::bills(c, business, period_rows::startOf(period, now), offset, count);
        };
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = period_reads::ofActiveBusiness<QList<InvoiceModel>>(
        context, QStringLiteral("Period bills"), QStringLiteral("The period's bills could not be read"), std::move(read));
    co_return co_await std::move(reading);
}

} // namespace tv
