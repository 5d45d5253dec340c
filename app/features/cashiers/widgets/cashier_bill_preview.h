#pragma once
// Opens one of the cashier reports' bills in the bill preview, read fresh from the book.
#include "features/cashiers/services/cashier_sales_analytics.h"

class QWidget;

namespace tv {

void openCashierBillPreview(QWidget* context, const CashierBill& bill);

} // namespace tv
