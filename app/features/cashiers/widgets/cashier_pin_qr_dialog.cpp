#include "cashier_pin_qr_dialog.h"

namespace tv {

// First form: the editor's owner replaces this body.
QCoro::Task<> showCashierPinQrDialog(QWidget*, CashierAllocationModel, std::optional<QString>, bool) { co_return; }

} // namespace tv
