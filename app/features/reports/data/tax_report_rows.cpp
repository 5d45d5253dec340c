#include "tax_report_rows.h"

namespace tv::tax_report_rows {

// Stand-ins until the reads land.
TaxReport report(SqliteConnection&, const QString&, const ReportDateRange&)
{
    return {};
}

QList<TaxInvoiceEntry> invoices(SqliteConnection&, const QString&, const ReportDateRange&, qint64, int)
{
    return {};
}

} // namespace tv::tax_report_rows
