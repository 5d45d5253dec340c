#include "staff_storage.h"

#include "core/app_context.h"

namespace tv {

struct StaffStorage::Members {};
struct StaffStorage::Attendance {};
struct StaffStorage::Payments {};

StaffStorage& StaffStorage::instance()
{
    return AppContext::current().service<StaffStorage>();
}

StaffStorage::StaffStorage(AppContext& context)
    : m_context(context), m_members(std::make_unique<Members>()), m_attendance(std::make_unique<Attendance>()),
      m_payments(std::make_unique<Payments>())
{
}

StaffStorage::~StaffStorage() = default;

QCoro::Task<> StaffStorage::init(QString businessId)
{
    Q_UNUSED(businessId);
    co_return;
}

void StaffStorage::clearMemoryCaches() {}

QCoro::Task<QList<StaffModel>> StaffStorage::getStaff(QString)
{
    co_return QList<StaffModel>{};
}

QCoro::Task<bool> StaffStorage::saveStaff(QString, StaffModel)
{
    co_return false;
}

QCoro::Task<bool> StaffStorage::removeStaff(QString, QString)
{
    co_return false;
}

QCoro::Task<> StaffStorage::syncWithCloud(QString)
{
    co_return;
}

QCoro::Task<bool> StaffStorage::recordAttendanceLocally(QString, QString, QDate, QString)
{
    co_return false;
}

QCoro::Task<bool> StaffStorage::saveAttendance(QString, QString, QDate, QString)
{
    co_return false;
}

QCoro::Task<bool> StaffStorage::saveBulkAttendance(QString, QDate, StaffDayMarks)
{
    co_return false;
}

QCoro::Task<bool> StaffStorage::clearAttendance(QString, QString, QDate)
{
    co_return false;
}

QCoro::Task<StaffDayMarks> StaffStorage::getAttendanceForDate(QString, QDate)
{
    co_return StaffDayMarks{};
}

QCoro::Task<QHash<QString, StaffMonthMarks>> StaffStorage::getAttendanceForBusinessMonth(QString, int, int)
{
    co_return QHash<QString, StaffMonthMarks>{};
}

QCoro::Task<StaffMonthMarks> StaffStorage::getAttendanceMapForStaffMonth(QString, QString, int, int)
{
    co_return StaffMonthMarks{};
}

} // namespace tv

#include "moc_staff_storage.cpp"
