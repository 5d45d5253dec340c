#include "staff_payroll_calculator.h"

namespace tv {

double StaffMonthlySummary::attendancePercent() const
{
    return 0;
}

StaffMonthlySummary StaffPayrollCalculator::calculateMonthlySummary(const StaffModel& staff, int, int, const QHash<QString, QString>&,
                                                                    const QList<StaffPaymentModel>&)
{
    StaffMonthlySummary s;
    s.salaryType = staff.salaryType;
    return s;
}

std::optional<QString> StaffPayrollCalculator::normalizeStatus(const std::optional<QString>&)
{
    return std::nullopt;
}

QString StaffPayrollCalculator::formatDateKey(const QDate& date)
{
    return QStringLiteral("%1-%2-%3").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString StaffPayrollCalculator::formatMonthKey(int year, int month)
{
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace tv
