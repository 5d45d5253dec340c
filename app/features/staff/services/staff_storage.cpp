#include "staff_storage.h"

#include "core/app_context.h"
#include "features/staff/services/staff_attendance_parts.h"

namespace tv {

struct StaffStorage::Members {};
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

} // namespace tv

#include "moc_staff_storage.cpp"
