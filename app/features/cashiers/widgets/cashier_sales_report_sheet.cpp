#include "cashier_sales_report_sheet.h"

namespace tv {

// First form: the sheet's owner replaces this body.
QCoro::Task<> showCashierSalesReportSheet(QWidget*, std::optional<QString>) { co_return; }

} // namespace tv
