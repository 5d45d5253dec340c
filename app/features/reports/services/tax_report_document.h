#pragma once
// The printed sales-tax report: the range's totals, the months and every bill, on the report kit.
#include "core/documents/report_document.h"
#include "features/reports/models/report_date_range.h"
#include "features/reports/models/tax_report.h"

#include <QCoro/QCoroTask>

namespace tv {

// `invoices`: every bill of the report, in its order (readTaxInvoices with count < 0).
QCoro::Task<ReportDocument> buildTaxReportPdfDoc(QString businessName, QString currencySymbol, ReportDateRange range, TaxReport report,
                                                 QList<TaxInvoiceEntry> invoices);

} // namespace tv
