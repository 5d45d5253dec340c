/*
 * Works out a month's slip amounts from attendance and payments, or takes them from a slip already
 * saved, and turns them into the record to store. The pay basis read from the salary type steers
 * the rest: what an empty salary field falls back to, whether a save may change the member's rate,
 * and which labels are shown. The ledger is searched by name or id only when the month has no
 * staff payments. Nothing here keeps state, so the same input gives the same figures.
 */
#include "salary_slip_figures.h"

namespace tv {

SlipPayBasis slipPayBasis(const QString& salaryType)
{
    // Spaces and case are ignored, so " Weekly" matches; an empty or unknown type ends up as the
    // monthly rate.
    const QString type = salaryType.trimmed().toLower();
    if (type == QLatin1String("weekly"))
        return SlipPayBasis::weeklyRate;
    if (type == QLatin1String("daily") || type == QLatin1String("hourly"))
        return SlipPayBasis::earnedByAttendance;
    return SlipPayBasis::monthlyRate;
}

SlipLedgerMatch matchSlipLedgerEntries(const QList<SlipLedgerEntry>& entries, const StaffModel& staff, int year, int month)
{
    const QString name = staff.name.trimmed().toLower();
    const QString id = staff.id.toLower();
    SlipLedgerMatch match;
    for (const SlipLedgerEntry& e : entries) {
        if (e.type.trimmed().toLower() != QLatin1String("expense") || e.date.year() != year || e.date.month() != month)
            continue;
        const QString notes = e.notes.toLower();
        // The empty checks are needed because contains() is true for an empty string: a member
        // without a name would otherwise match every expense of the month.
        const bool named = (!name.isEmpty() && notes.contains(name)) || (!id.isEmpty() && notes.contains(id));
        if (!named)
            continue;
        match.paid += e.amount;
        ++match.count;
        // A bonus entry counts on both sides: 500 raises what was earned by 500 and what was paid
        // by 500, so the balance stays the same.
        if (notes.contains(QLatin1String("bonus")))
            match.bonus += e.amount;
    }
    return match;
}

SalarySlipFigures salarySlipFigures(const SalarySlipInputs& in)
{
    const StaffMonthlySummary& s = in.summary;
    SalarySlipFigures f;
    f.present = s.presentDays;
    f.absent = s.absentDays;
    f.halfDays = s.halfDays;
    f.unmarked = s.unmarkedDays;
    const Money monthPay = s.monthPay;
    // A saved slip's amounts win over the month's payments, while the day counts above still come
    // from the current marks. Only the salary has a fallback, for a slip stored with none above 0.
    // The early return keeps payments, ledger and previous slip from being added a second time.
    if (in.savedSlip) {
        const SalarySlipModel& slip = *in.savedSlip;
        f.fromSavedSlip = true;
        f.salary = slip.currentSalary.isPositive() ? slip.currentSalary : monthPay;
        f.bonus = slip.bonus;
        f.deductions = slip.deductions;
        f.paymentMade = slip.paymentMade;
        f.previousBalance = slip.previousBalance;
        return f;
    }
    f.salary = monthPay;
    // What the month's pay lost to absent and half days, taken as the difference to the pay
    // earned so that salary - cut is that pay exactly (0 for Daily and Hourly).
    const Money absenceCut = monthPay - s.earnedSalary;
    // With a month's pay of 30000, 28000 earned and 500 of deduction payments, the cut is 2000 and
    // the deductions 2500; salary less deductions is then 27500.
    f.deductions = absenceCut + s.deductions;
    f.bonus = s.bonus;
    f.paymentMade = s.advances + s.salaryPaid;
    f.autoDetected = in.monthPaymentCount;
    // Staff payments and ledger entries are not mixed, since a payment present in both would be
    // counted twice.
    if (in.monthPaymentCount == 0) {
        const SlipLedgerMatch ledger = matchSlipLedgerEntries(in.ledgerEntries, in.staff, in.year, in.month);
        f.paymentMade += ledger.paid;
        f.bonus += ledger.bonus;
        f.autoDetected = ledger.count;
    }
    if (in.previousSlip)
        f.previousBalance = in.previousSlip->totalBalance;
    return f;
}

SlipSalaryReading readSlipSalaryField(const QString& text, const StaffModel& staff, Money loadedMonthPay)
{
    const Money fallback = slipPayBasis(staff.salaryType) == SlipPayBasis::monthlyRate ? staff.salary.value_or(Money{}) : loadedMonthPay;
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {fallback, false};
    if (const std::optional<Money> m = Money::fromText(typed))
        return {*m, false};
    // The fallback travels along with the flag, so a caller has to check unreadable before it uses
    // the salary.
    return {fallback, true};
}

bool slipChangesStoredRate(const StaffModel& staff, Money salary)
{
    // A member without a stored rate differs from every amount, so the first salary above 0 counts
    // as a change.
    return slipPayBasis(staff.salaryType) == SlipPayBasis::monthlyRate && salary.isPositive() && staff.salary != salary;
}

SalarySlipModel makeSalarySlip(const SalarySlipFigures& figures, const StaffModel& staff, const QString& businessId,
                               const QString& monthKey, const QString& id, const QDateTime& createdAt)
{
    SalarySlipModel slip;
    slip.id = id;
    slip.businessId = businessId;
    slip.staffId = staff.id;
    slip.staffName = staff.name;
    slip.month = monthKey;
    slip.currentSalary = figures.salary;
    slip.present = figures.present;
    slip.absent = figures.absent;
    // The stored key keeps the half days under "paid".
    slip.paid = figures.halfDays;
    slip.unmarked = figures.unmarked;
    slip.bonus = figures.bonus;
    slip.deductions = figures.deductions;
    slip.paymentMade = figures.paymentMade;
    slip.previousBalance = figures.previousBalance;
    // Salary 30000, bonus 1000, deductions 2500, paid 20000 and a previous balance of -500 give
    // 28500 - 20000 - 500 = 8000, "Pending". A balance of 0 or below, an overpaid month included,
    // is "Paid".
    slip.totalBalance = figures.balanceDue();
    slip.status = slip.totalBalance.isPositive() ? QStringLiteral("Pending") : QStringLiteral("Paid");
    slip.createdAt = createdAt;
    return slip;
}

QString slipSalaryTitle(const QString& salaryType)
{
    // The attendance case leaves the switch for the return below it, which also gives a value
    // outside the listed cases a text.
    switch (slipPayBasis(salaryType)) {
    case SlipPayBasis::monthlyRate:
        return QStringLiteral("Base Monthly Salary (Rs)");
    case SlipPayBasis::weeklyRate:
        return QStringLiteral("Month's Pay at Weekly Rate (Rs)");
    case SlipPayBasis::earnedByAttendance:
        break;
    }
    return QStringLiteral("Month's Pay Earned by Attendance (Rs)");
}

QString slipSalaryHelp(const QString& salaryType)
{
    switch (slipPayBasis(salaryType)) {
    case SlipPayBasis::monthlyRate:
        return QStringLiteral("Base contract salary for this employee");
    case SlipPayBasis::weeklyRate:
        return QStringLiteral("Weekly rate for every day of the month (rate x days / 7)");
    case SlipPayBasis::earnedByAttendance:
        break;
    }
    return QStringLiteral("Present, leave and half days at the member's rate");
}

QString slipSalaryLine(const QString& salaryType)
{
    return slipPayBasis(salaryType) == SlipPayBasis::monthlyRate ? QStringLiteral("Base Monthly Salary") : QStringLiteral("Month's Pay");
}

} // namespace tv
