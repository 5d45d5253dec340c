#pragma once
// Marks one day of one member: answers "present", "half", "leave", "absent", the clear marker
// kClearAttendance, or none when closed without a choice.
#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

QCoro::Task<std::optional<QString>> showStaffAttendanceStatusDialog(QWidget* context, std::optional<QString> currentStatus, QDate date,
                                                                     QString staffName);

} // namespace tv
