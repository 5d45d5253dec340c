#include "cashier_allocation_dialog.h"

namespace tv {

// First form: the editor's owner replaces this body.
QCoro::Task<> showCashierAllocationDialog(QWidget*) { co_return; }

} // namespace tv
