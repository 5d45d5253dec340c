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

QCoro::Task<QList<SalarySlipModel>> SalarySlipStorage::getSlips(QString)
{
    co_return QList<SalarySlipModel>{};
}

QCoro::Task<std::optional<SalarySlipModel>> SalarySlipStorage::getSlip(QString, QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<bool> SalarySlipStorage::saveSlip(QString, SalarySlipModel)
{
    co_return false;
}

QCoro::Task<> SalarySlipStorage::syncWithCloud(QString)
{
    co_return;
}

void SalarySlipStorage::clearMemoryCaches() {}

} // namespace tv
