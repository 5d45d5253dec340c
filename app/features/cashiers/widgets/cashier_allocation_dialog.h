#pragma once
// The cashier editor: allocate a cashier (name, phone, counter, slot), list the roster with its
// actions, and open the PIN dialog and the sales report sheet. The owner's own device only.
#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

// Completes when the dialog closes; on a cashier device it refuses to open.
QCoro::Task<> showCashierAllocationDialog(QWidget* parent);

} // namespace tv
