#include "staff_storage.h"

#include "core/app_context.h"

namespace tv {

StaffStorage& StaffStorage::instance()
{
    return AppContext::current().service<StaffStorage>();
}

QCoro::Task<> StaffStorage::init(QString businessId)
{
    Q_UNUSED(businessId);
    co_return;
}

} // namespace tv
