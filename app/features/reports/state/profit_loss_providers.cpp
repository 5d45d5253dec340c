#include "profit_loss_providers.h"

#include "features/reports/state/report_range_key.h"
#include "features/reports/state/report_tables.h"

namespace tv {

ProfitLossNotifier& profitLossProvider(ProviderScope& scope, const ReportDateRange& range)
{
    return scope.get<ProfitLossNotifier>(
        [&scope, range] {
            return new ProfitLossNotifier(scope, QStringLiteral("Profit and loss"), QStringLiteral("The profit and loss could not be read"), reportBookTables(),
                                          [range](SqliteConnection&, const QString&) {
                                              ProfitLossStatement s;
                                              s.range = range;
                                              return s;
                                          });
        },
        KeepAlive::no, reportRangeKey(range));
}

TaxReportNotifier& taxReportProvider(ProviderScope& scope, const ReportDateRange& range)
{
    return scope.get<TaxReportNotifier>(
        [&scope] {
            return new TaxReportNotifier(scope, QStringLiteral("Tax report"), QStringLiteral("The tax report could not be read"), reportBookTables(),
                                         [](SqliteConnection&, const QString&) { return TaxReport{}; });
        },
        KeepAlive::no, reportRangeKey(range));
}

QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> readTaxInvoices(AppContext&, ReportDateRange, qint64, int)
{
    co_return QueryOutcome<QList<TaxInvoiceEntry>>{QList<TaxInvoiceEntry>{}, {}};
}

} // namespace tv
