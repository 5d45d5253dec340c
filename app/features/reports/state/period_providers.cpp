#include "period_providers.h"

#include "features/reports/state/report_range_key.h"
#include "features/reports/state/report_tables.h"

namespace tv {

ReportQueryNotifier<PeriodFigures>& reportStatsProvider(ProviderScope& scope, ReportPeriod period)
{
    return scope.get<ReportQueryNotifier<PeriodFigures>>(
        [&scope] {
            return new ReportQueryNotifier<PeriodFigures>(scope, QStringLiteral("Period figures"), QStringLiteral("The period's figures could not be read"),
                                                          reportBookTables(), [](SqliteConnection&, const QString&) { return PeriodFigures{}; });
        },
        KeepAlive::no, reportPeriodKey(period));
}

ReportQueryNotifier<PeriodBillsSummary>& periodBillsSummaryProvider(ProviderScope& scope, ReportPeriod period)
{
    return scope.get<ReportQueryNotifier<PeriodBillsSummary>>(
        [&scope] {
            return new ReportQueryNotifier<PeriodBillsSummary>(scope, QStringLiteral("Period bills"), QStringLiteral("The period's bills could not be read"),
                                                               reportBookTables(), [](SqliteConnection&, const QString&) { return PeriodBillsSummary{}; });
        },
        KeepAlive::no, reportPeriodKey(period));
}

QCoro::Task<QueryOutcome<QList<TransactionModel>>> readPeriodEntries(AppContext&, ReportPeriod, qint64, int)
{
    co_return QueryOutcome<QList<TransactionModel>>{QList<TransactionModel>{}, {}};
}

QCoro::Task<QueryOutcome<QList<InvoiceModel>>> readPeriodBills(AppContext&, ReportPeriod, qint64, int)
{
    co_return QueryOutcome<QList<InvoiceModel>>{QList<InvoiceModel>{}, {}};
}

} // namespace tv
