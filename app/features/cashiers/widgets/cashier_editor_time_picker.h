#pragma once
// The time picker of a cashier's slot.
#include <QCoro/QCoroTask>
#include <QtCore/QTime>

#include <optional>

class QWidget;

namespace tv {

// The time picked, to the minute; none when the picker was turned down.
QCoro::Task<std::optional<QTime>> pickCashierSlotTime(QWidget* host, QTime initial, bool isStart);

} // namespace tv
