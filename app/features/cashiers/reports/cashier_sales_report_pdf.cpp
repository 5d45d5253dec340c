#include "cashier_sales_report_pdf.h"

namespace tv {

// First form: the report's owner replaces this body.
QCoro::Task<> exportCashierSummariesPdf(QWidget*, QList<CashierAllocationModel>, CashierReportBusiness, QString, QList<CashierSalesSummary>)
{
    co_return;
}

} // namespace tv
