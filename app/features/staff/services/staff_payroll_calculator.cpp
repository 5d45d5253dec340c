/*
 * Turns one member's marks and payments into a month's day counts and money. The monthly
 * calculation looks up each day by its key, reads the mark through the status table, prices the
 * counts by salary type, then sorts the payments into their totals. The attendance storage builds
 * its stored dates and month ranges with the same key functions, so a change of key format here
 * would make stored marks unfindable.
 */
#include "staff_payroll_calculator.h"

#include <algorithm>

namespace tv {

double StaffMonthlySummary::attendancePercent() const
{
    // Unmarked days stay out of the divisor: 20 present, 1 leave, 2 half and 2 absent give 22 of
    // 25, or 88.
    const int marked = presentDays + absentDays + halfDays + leaveDays;
    if (marked == 0)
        return 0;
    const double attended = presentDays + leaveDays + 0.5 * halfDays;
    return std::clamp(attended / marked * 100.0, 0.0, 100.0);
}

StaffMonthlySummary StaffPayrollCalculator::calculateMonthlySummary(const StaffModel& staff, int year, int month,
                                                                    const QHash<QString, QString>& attendance,
                                                                    const QList<StaffPaymentModel>& monthPayments)
{
    StaffMonthlySummary s;
    s.salaryType = staff.salaryType;
    s.daysInMonth = QDate(year, month, 1).daysInMonth();
    const QString monthKey = formatMonthKey(year, month);
    const QString prefix = monthKey + u'-';
    for (int day = 1; day <= s.daysInMonth; ++day) {
        const auto found = attendance.constFind(prefix + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
        // A mark with an unknown code counts as unmarked, just as a missing one does.
        const auto status = found == attendance.constEnd() ? std::nullopt : normalizeStatus(*found);
        if (!status)
            ++s.unmarkedDays;
        else if (*status == u"present")
            ++s.presentDays;
        else if (*status == u"absent")
            ++s.absentDays;
        else if (*status == u"half")
            ++s.halfDays;
        else
            ++s.leaveDays;
    }

    // Counted in half days so every share is one exact product and a single rounded division.
    const Money rate = staff.salary.value_or(Money{});
    s.baseSalary = rate;
    // With 20 present, 1 leave, 2 half and 3 absent, paidHalves is 44 and cutHalves 8. Unmarked
    // days enter neither, so they earn nothing on daily or hourly pay and cost nothing on weekly
    // or monthly pay.
    const qint64 paidHalves = 2 * (s.presentDays + s.leaveDays) + s.halfDays;
    const qint64 cutHalves = 2 * s.absentDays + s.halfDays;
    const QString type = staff.salaryType.toLower();
    if (type == u"daily") {
        s.earnedSalary = (rate * paidHalves).dividedBy(2);
        s.monthPay = s.earnedSalary;
    } else if (type == u"hourly") {
        const double hours = staff.workingHours > 0 ? staff.workingHours : 8.0;
        s.earnedSalary = rate.times(hours * double(paidHalves) / 2.0);
        s.monthPay = s.earnedSalary;
    } else {
        // Weekly spreads the week's rate over seven days; anything else is a monthly rate.
        const qint64 daysPerRate = type == u"weekly" ? 7 : s.daysInMonth;
        s.monthPay = type == u"weekly" ? (rate * s.daysInMonth).dividedBy(7) : rate;
        // For a monthly rate of 30,000 in a 30-day month, 8 cut halves take 30,000 x 8 / 60 =
        // 4,000.
        s.absenceDeduction = (rate * cutHalves).dividedBy(2 * daysPerRate);
        s.earnedSalary = std::max(Money{}, s.monthPay - s.absenceDeduction);
    }

    for (const StaffPaymentModel& p : monthPayments) {
        // The payment's monthKey decides its month, not the day it was paid.
        if (p.staffId != staff.id || p.monthKey != monthKey)
            continue;
        const QString kind = p.type.toLower();
        if (kind == u"bonus")
            s.bonus += p.amount;
        else if (kind == u"deduction")
            s.deductions += p.amount;
        else if (kind == u"advance")
            s.advances += p.amount;
        else if (kind == u"salary")
            s.salaryPaid += p.amount;
    }
    // Deductions beyond earned pay plus bonus are dropped here and do not reach the balance.
    s.netPayable = std::max(Money{}, s.earnedSalary + s.bonus - s.deductions);
    s.balance = s.netPayable - s.advances - s.salaryPaid;
    return s;
}

std::optional<QString> StaffPayrollCalculator::normalizeStatus(const std::optional<QString>& status)
{
    if (!status)
        return std::nullopt;
    static const struct {
        const char* code;
        const char* status;
    } kCodes[] = {{"present", "present"}, {"p", "present"},    {"absent", "absent"}, {"a", "absent"},          {"half", "half"},
                  {"half_day", "half"},   {"h", "half"},       {"leave", "leave"},   {"l", "leave"},           {"paid_leave", "leave"}};
    const QString code = status->trimmed().toLower();
    for (const auto& entry : kCodes)
        if (code == QLatin1String(entry.code))
            return QString::fromLatin1(entry.status);
    // The day count treats whatever is not present, absent or half as leave, so a new status in
    // the table needs its own branch there.
    return std::nullopt;
}

QString StaffPayrollCalculator::formatDateKey(const QDate& date)
{
    // Zero padding makes text order match date order, which the storage's month range relies on.
    return QStringLiteral("%1-%2-%3").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString StaffPayrollCalculator::formatMonthKey(int year, int month)
{
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace tv
