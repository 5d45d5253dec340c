#pragma once
// One member's month from the daily marks and the staff payments: the day counts and the pay
// earned, cut and paid, in paisa. Pure: no clock, no storage. The day and month keys and the
// reading of a mark's code are shared by every staff screen and report.
#include "core/utils/money.h"
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct StaffMonthlySummary {
    int daysInMonth = 0;
    int presentDays = 0;
    int absentDays = 0;
    int halfDays = 0;
    int leaveDays = 0;
    int unmarkedDays = 0;
    // As stored, not lower-cased.
    QString salaryType;
    Money baseSalary{};
    // The month's pay before cuts: the rate for Monthly, rate x days / 7 for Weekly, the earned
    // pay for Daily and Hourly; monthPay - absenceDeduction = earnedSalary, exactly.
    Money monthPay{};
    // Earned by attendance, before bonus and deductions.
    Money earnedSalary{};
    // Cut for absent and half days (Monthly and Weekly only).
    Money absenceDeduction{};
    Money bonus{};
    Money deductions{};
    Money advances{};
    Money salaryPaid{};
    // max(0, earned + bonus - deductions).
    Money netPayable{};
    // netPayable - advances - salaryPaid; below 0 when more was paid than earned.
    Money balance{};

    // Attended (present, leave, half a half day) of the marked days, 0 to 100; 0 with none marked.
    double attendancePercent() const;
};

// The marker the attendance dialog answers to clear a day; never stored.
inline const QString kClearAttendance = QStringLiteral("__CLEAR__");

class StaffPayrollCalculator {
public:
    // Day key → status; keys of other months are ignored. monthPayments may hold other staff's
    // and other months' payments.
    static StaffMonthlySummary calculateMonthlySummary(const StaffModel& staff, int year, int month,
                                                       const QHash<QString, QString>& attendance,
                                                       const QList<StaffPaymentModel>& monthPayments = {});
    // "present", "absent", "half", "leave", or none for anything else ("__CLEAR__" included).
    static std::optional<QString> normalizeStatus(const std::optional<QString>& status);
    // "2025-03-05".
    static QString formatDateKey(const QDate& date);
    // "2025-03".
    static QString formatMonthKey(int year, int month);
};

} // namespace tv
