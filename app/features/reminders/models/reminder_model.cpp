#include "reminder_model.h"

namespace tv {

std::optional<ReminderModel> ReminderModel::fromJson(const QJsonObject&, QString*)
{
    return std::nullopt;
}

QJsonObject ReminderModel::toJson() const
{
    return {};
}

ReminderModel ReminderModel::copyWith(const QString& newStatus) const
{
    ReminderModel r = *this;
    r.status = newStatus;
    return r;
}

bool ReminderModel::isDueToday() const
{
    return false;
}

bool ReminderModel::isOverdue() const
{
    return false;
}

} // namespace tv
