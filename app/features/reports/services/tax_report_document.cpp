#include "tax_report_document.h"

namespace tv {

// Stand-in until the document lands.
QCoro::Task<ReportDocument> buildTaxReportPdfDoc(QString, QString, ReportDateRange, TaxReport, QList<TaxInvoiceEntry>)
{
    co_return ReportDocument{};
}

} // namespace tv
