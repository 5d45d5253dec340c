/*
 * Gives access to the profit and loss statement and the tax report of a date range. Both reports
 * are notifiers in a provider scope, with the range as key, while the tax report's bills are read
 * in pages by a coroutine. The range is fixed by the caller, so the clock plays no part here.
 */
#include "profit_loss_providers.h"

#include "core/app_context.h"
#include "core/offline/worker_read.h"
#include "core/services/business_service.h"
#include "core/utils/context_alive.h"
#include "features/reports/data/profit_loss_rows.h"
#include "features/reports/data/tax_report_rows.h"
#include "features/reports/state/report_range_key.h"
#include "features/reports/state/report_tables.h"

namespace tv {

// The range is copied into the read, as the reference may be gone when a later read runs. Two
// callers with the same range key ask for the same notifier.
ProfitLossNotifier& profitLossProvider(ProviderScope& scope, const ReportDateRange& range)
{
    return scope.get<ProfitLossNotifier>(
        [&scope, range] {
            return new ProfitLossNotifier(scope, QStringLiteral("Profit and loss"), QStringLiteral("The profit and loss could not be read"), reportBookTables(),
                                          [range](SqliteConnection& c, const QString& businessId) {
                                              return profit_loss_rows::statement(c, businessId, range);
                                          });
        },
        KeepAlive::no, reportRangeKey(range));
}

TaxReportNotifier& taxReportProvider(ProviderScope& scope, const ReportDateRange& range)
{
    return scope.get<TaxReportNotifier>(
        [&scope, range] {
            return new TaxReportNotifier(scope, QStringLiteral("Tax report"), QStringLiteral("The tax report could not be read"), reportBookTables(),
                                         [range](SqliteConnection& c, const QString& businessId) { return tax_report_rows::report(c, businessId, range); });
        },
        KeepAlive::no, reportRangeKey(range));
}

QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> readTaxInvoices(AppContext& context, ReportDateRange range, qint64 offset, int count)
{
    // Taken before the first await, because the context may go away while the coroutine is
    // suspended.
    const ContextAlive alive = ContextAlive::of(context);
    // Named before its await: g++ 12 may end a temporary of the co_await too early.
    QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await std::move(asking);
    // Must come before the next use of the context. This outcome has no value but a failure text,
    // whereas a missing business below yields an empty list and no failure.
    if (alive.gone())
        co_return QueryOutcome<QList<TaxInvoiceEntry>>{std::nullopt, QStringLiteral("The tax report's bills could not be read")};
    if (business.isEmpty())
        co_return QueryOutcome<QList<TaxInvoiceEntry>>{QList<TaxInvoiceEntry>{}, {}};
    // Copies its inputs, as it runs on the worker. A negative count reads everything from the
    // offset on, which the printed report needs.
    std::function<QList<TaxInvoiceEntry>(SqliteConnection&)> job = [business, range, offset, count](SqliteConnection& c) {
        return tax_report_rows::invoices(c, business, range, offset, count);
    };
    QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> reading = worker_read::onWorker<QList<TaxInvoiceEntry>>(
        context, QStringLiteral("Tax report bills"), QStringLiteral("The tax report's bills could not be read"), std::move(job));
    co_return co_await std::move(reading);
}

} // namespace tv
