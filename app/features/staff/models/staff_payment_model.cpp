#include "staff_payment_model.h"

namespace tv {

std::optional<StaffPaymentModel> StaffPaymentModel::fromJson(const QJsonObject&, QString*)
{
    return StaffPaymentModel{};
}

std::optional<StaffPaymentModel> StaffPaymentModel::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject StaffPaymentModel::toJson() const
{
    return {};
}

QString StaffPaymentModel::typeLabel() const
{
    return type;
}

} // namespace tv
