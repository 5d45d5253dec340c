#include "installment_model.h"

#include "core/utils/clock.h"

namespace tv {

std::optional<InstallmentScheduleItem> InstallmentScheduleItem::fromJson(const QJsonObject&, QString*)
{
    return std::nullopt;
}

QJsonObject InstallmentScheduleItem::toJson() const
{
    return {};
}

Money InstallmentScheduleItem::openAmount() const
{
    return {};
}

bool InstallmentScheduleItem::isOverdue(const QDate&) const
{
    return false;
}

bool InstallmentScheduleItem::isOverdue() const
{
    return isOverdue(Clock::instance().now().date());
}

std::optional<InstallmentModel> InstallmentModel::fromJson(const QJsonObject&, QString*)
{
    return std::nullopt;
}

QJsonObject InstallmentModel::toJson() const
{
    return {};
}

QString InstallmentModel::encodeEmbeddedNotes(const InstallmentModel&)
{
    return {};
}

QList<InstallmentScheduleItem> InstallmentModel::effectiveSchedule() const
{
    return schedule;
}

QList<InstallmentScheduleItem> InstallmentModel::generateDefaultSchedule() const
{
    return {};
}

bool InstallmentModel::isOverdue() const
{
    return false;
}

int InstallmentModel::daysOverdue() const
{
    return 0;
}

int InstallmentModel::daysUntilDue() const
{
    return 0;
}

Money InstallmentModel::remainingAmount() const
{
    return {};
}

Money InstallmentModel::collectedAmount() const
{
    return {};
}

int InstallmentModel::remainingCount() const
{
    return 0;
}

double InstallmentModel::progressPercent() const
{
    return 0;
}

QDateTime InstallmentModel::endDate() const
{
    return startDate;
}

} // namespace tv
