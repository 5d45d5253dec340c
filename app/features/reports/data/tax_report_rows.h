#pragma once
// The sales tax of the bills of a range, read from the books: totals and months in one
// aggregate, the bills themselves in pages. The range's own instants are its bounds. Throws
// SqliteError.
#include "features/reports/models/report_date_range.h"
#include "features/reports/models/tax_report.h"

#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace tax_report_rows {

TaxReport report(SqliteConnection& c, const QString& businessId, const ReportDateRange& range);
// Newest first (creation time, then the order they were stored in); count < 0: all from offset.
QList<TaxInvoiceEntry> invoices(SqliteConnection& c, const QString& businessId, const ReportDateRange& range, qint64 offset, int count);

} // namespace tax_report_rows
} // namespace tv
