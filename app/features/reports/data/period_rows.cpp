#include "period_rows.h"

#include "features/reports/state/period_providers.h"

namespace tv::period_rows {

// Stand-ins until the reads land.
PeriodFigures figures(SqliteConnection&, const QString&, ReportPeriod, const QDateTime&)
{
    return {};
}

QList<TransactionModel> entries(SqliteConnection&, const QString&, ReportPeriod, const QDateTime&, qint64, int)
{
    return {};
}

PeriodBillsSummary billsSummary(SqliteConnection&, const QString&, const QDateTime&)
{
    return {};
}

QList<InvoiceModel> bills(SqliteConnection&, const QString&, const QDateTime&, qint64, int)
{
    return {};
}

} // namespace tv::period_rows
