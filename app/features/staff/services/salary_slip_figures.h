#pragma once
// The figures of a member's salary slip of one month, worked out from the month's summary (marks
// and staff payments), the slip already saved for the month and the previous month's slip. Pure:
// no clock, no storage.
//
// The slip's salary is the month's pay before cuts, whatever the period of the member's rate: the
// rate itself for a Monthly member, the weekly rate spread over the month's days for a Weekly one,
// and the pay earned by attendance for Daily and Hourly members. Its deductions are the cut for
// absent and half days plus the deduction payments, so salary - cuts is what the month earned.
#include "features/staff/models/salary_slip_model.h"
#include "features/staff/models/staff_model.h"
#include "features/staff/services/staff_payroll_calculator.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

// A ledger entry as the month's fallback reads it, when the member has no staff payments.
struct SlipLedgerEntry {
    QString type;
    Money amount;
    QString notes;
    QDate date;
};

struct SalarySlipFigures {
    int present = 0;
    int absent = 0;
    int halfDays = 0;
    int unmarked = 0;
    Money salary{};
    Money bonus{};
    // The absence cut plus the deduction payments.
    Money deductions{};
    Money paymentMade{};
    // The previous month's balance with its sign: an overpaid month lowers this one.
    Money previousBalance{};
    // Payments (or ledger entries) counted into the amounts; 0 when a saved slip gave them.
    int autoDetected = 0;
    bool fromSavedSlip = false;

    Money totalEarned() const { return salary + bonus - deductions; }
    Money balanceDue() const { return totalEarned() - paymentMade + previousBalance; }
};

struct SalarySlipInputs {
    StaffModel staff;
    int year = 0;
    int month = 0;
    StaffMonthlySummary summary;
    // The month's staff payments of the member, of every type.
    int monthPaymentCount = 0;
    // Read only when there are no staff payments.
    QList<SlipLedgerEntry> ledgerEntries;
    std::optional<SalarySlipModel> savedSlip;
    std::optional<SalarySlipModel> previousSlip;
};

enum class SlipPayBasis { monthlyRate, weeklyRate, earnedByAttendance };

// How the member's rate becomes the month's pay; anything but Weekly, Daily and Hourly is a
// monthly rate, as the calculator reads it.
SlipPayBasis slipPayBasis(const QString& salaryType);
SalarySlipFigures salarySlipFigures(const SalarySlipInputs& in);

struct SlipLedgerMatch {
    Money paid{};
    Money bonus{};
    int count = 0;
};
// Expense entries of the month whose notes name the member (by name, or by id); those whose notes
// say "bonus" count as bonus too.
SlipLedgerMatch matchSlipLedgerEntries(const QList<SlipLedgerEntry>& entries, const StaffModel& staff, int year, int month);

// The salary field as the slip reads it. An empty field falls back to what it held for the month: the
// member's rate for a Monthly member, the loaded month's pay for the others (their rate is one
// period's pay, not the month's). Text that is not a plain number ("31,000") is unreadable: the
// slip is not saved with another figure in its place.
struct SlipSalaryReading {
    Money salary{};
    bool unreadable = false;
};
SlipSalaryReading readSlipSalaryField(const QString& text, const StaffModel& staff, Money loadedMonthPay);

// Saving a slip stores its salary as the member's rate only where the field holds the rate: a
// Monthly member, a salary above 0 that differs from the stored one.
bool slipChangesStoredRate(const StaffModel& staff, Money salary);

// The slip as saved: "Pending" while something is still owed, else "Paid".
SalarySlipModel makeSalarySlip(const SalarySlipFigures& figures, const StaffModel& staff, const QString& businessId,
                               const QString& monthKey, const QString& id, const QDateTime& createdAt);

// The English key of the salary field's title and help, naming what the field holds.
QString slipSalaryTitle(const QString& salaryType);
QString slipSalaryHelp(const QString& salaryType);
// The salary line of the preview and the printed slip.
QString slipSalaryLine(const QString& salaryType);

} // namespace tv
