#pragma once
// The printed sales-tax report: the range's totals, the months and every bill, on the report kit.
#include "core/documents/report_document.h"
#include "features/reports/models/report_date_range.h"
#include "features/reports/models/tax_report.h"

#include <QCoro/QCoroTask>

namespace tv {

namespace tax_report_document {

inline const QString kSheetTitle = QStringLiteral("Tax Report");

// Every amount of the report: the symbol, one blank and whole units rounded half away from zero,
// the sign after the blank: "Rs. 1500", "Rs. -250".
QString amountText(const QString& currencySymbol, Money amount);
// "<business>_TaxReport.pdf", the business name made safe by the one file-name rule ("My
// Business" when it is blank).
QString fileName(const QString& businessName);

} // namespace tax_report_document

// `invoices`: every bill of the report, in its order (readTaxInvoices with count < 0). The range
// is not printed: the months and the bills' dates say what the report covers.
QCoro::Task<ReportDocument> buildTaxReportPdfDoc(QString businessName, QString currencySymbol, ReportDateRange range, TaxReport report,
                                                 QList<TaxInvoiceEntry> invoices);

} // namespace tv
