#include "staff_status_meta.h"

#include "features/staff/services/staff_payroll_calculator.h"

namespace tv {

StaffStatusMeta StaffStatusMeta::fromStatus(const std::optional<QString>& code, bool dark)
{
    const std::optional<QString> status = StaffPayrollCalculator::normalizeStatus(code);
    if (status == QLatin1String("present"))
        return {status, QStringLiteral("P"), QStringLiteral("Present"), QColor(0x10B981), IconKind::checkCircle};
    if (status == QLatin1String("absent"))
        return {status, QStringLiteral("A"), QStringLiteral("Absent"), QColor(0xEF4444), IconKind::cancel};
    if (status == QLatin1String("half"))
        return {status, QStringLiteral("H"), QStringLiteral("Half Day"), QColor(0xF59E0B), IconKind::timelapse};
    if (status == QLatin1String("leave"))
        return {status, QStringLiteral("L"), QStringLiteral("Paid Leave"), QColor(0x3B82F6), IconKind::eventAvailable};
    return {std::nullopt, QStringLiteral("-"), QStringLiteral("Unmarked"), QColor(dark ? 0x64748B : 0x94A3B8), IconKind::radioUnchecked};
}

} // namespace tv
