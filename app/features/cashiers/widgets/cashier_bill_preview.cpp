#include "cashier_bill_preview.h"

namespace tv {

// First form: the tracking tab's owner replaces this body.
void openCashierBillPreview(QWidget*, const CashierBill&) {}

} // namespace tv
