#include "staff_model.h"

namespace tv {

std::optional<StaffModel> StaffModel::fromJson(const QJsonObject&, QString*)
{
    return StaffModel{};
}

std::optional<StaffModel> StaffModel::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject StaffModel::toJson() const
{
    return {};
}

QHash<QString, QString> StaffModel::attendanceRecords() const
{
    return {};
}

StaffModel StaffModel::copyWith(const Changes&) const
{
    return *this;
}

} // namespace tv
