#pragma once
// After a restore that brought in records of no business: asks whether they join the active
// business, and adds them only on a yes.
#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

QCoro::Task<> offerToAdoptUnownedRows(QWidget* host);

} // namespace tv
