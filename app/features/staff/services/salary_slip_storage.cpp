#include "salary_slip_storage.h"

#include "core/app_context.h"

namespace tv {

SalarySlipStorage& SalarySlipStorage::instance()
{
    return AppContext::current().service<SalarySlipStorage>();
}

QCoro::Task<> SalarySlipStorage::init(QString businessId)
{
    Q_UNUSED(businessId);
    co_return;
}

} // namespace tv
