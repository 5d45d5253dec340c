#include "staff_attendance_status_dialog.h"

namespace tv {

QCoro::Task<std::optional<QString>> showStaffAttendanceStatusDialog(QWidget*, std::optional<QString>, QDate, QString)
{
    co_return std::nullopt;
}

} // namespace tv
