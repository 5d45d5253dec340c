#include "salary_slip_model.h"

namespace tv {

std::optional<SalarySlipModel> SalarySlipModel::fromJson(const QJsonObject&, QString*)
{
    return SalarySlipModel{};
}

QJsonObject SalarySlipModel::toJson() const
{
    return {};
}

} // namespace tv
