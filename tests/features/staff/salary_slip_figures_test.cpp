// The salary slip's figures: the month's pay and its cuts for every kind of rate, so that the
// slip's salary less its cuts is exactly what the month earned; the previous month's balance
// carried with its sign; a saved slip, the ledger's expenses when there are no staff payments,
// how the salary field is read when it is empty or not a plain number, when saving changes the
// stored rate, and how the slip writes its amounts.
#include "features/staff/services/salary_slip_amounts.h"
#include "features/staff/services/salary_slip_figures.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace slip_figures_test {

Money rs(const char* text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

StaffModel member(const char* type, const char* rate, double hours = 8.0)
{
    StaffModel s;
    s.id = QStringLiteral("5d0c7a1e-93b2-4f51-8a0d-1f2e3c4b5a69");
    s.businessId = QStringLiteral("b1");
    s.name = QStringLiteral("Bilal Ahmed");
    s.salaryType = QString::fromLatin1(type);
    s.salary = rs(rate);
    s.workingHours = hours;
    return s;
}

// Marks of the month: the first days present, then absent, half and leave days.
QHash<QString, QString> marks(int year, int month, int present, int absent, int half, int leave)
{
    QHash<QString, QString> m;
    int day = 1;
    const auto put = [&](int count, const char* status) {
        for (int i = 0; i < count; ++i, ++day)
            m.insert(StaffPayrollCalculator::formatDateKey(QDate(year, month, day)), QString::fromLatin1(status));
    };
    put(present, "present");
    put(absent, "absent");
    put(half, "half");
    put(leave, "leave");
    return m;
}

StaffPaymentModel payment(const StaffModel& s, const char* type, const char* amount, const QString& monthKey)
{
    StaffPaymentModel p;
    p.staffId = s.id;
    p.type = QString::fromLatin1(type);
    p.amount = rs(amount);
    p.monthKey = monthKey;
    return p;
}

SalarySlipInputs inputs(const StaffModel& s, int year, int month, const QHash<QString, QString>& m,
                        const QList<StaffPaymentModel>& payments = {})
{
    SalarySlipInputs in;
    in.staff = s;
    in.year = year;
    in.month = month;
    in.summary = StaffPayrollCalculator::calculateMonthlySummary(s, year, month, m, payments);
    in.monthPaymentCount = int(payments.size());
    return in;
}

TEST(SalarySlipFiguresTest, EveryRateGivesTheMonthsPayAndItsCuts)
{
    struct Case {
        const char* what;
        const char* type;
        const char* rate;
        double hours;
        int year, month, present, absent, half, leave;
        const char* deductionPaid;
        const char* advance;
        const char* salary;
        const char* deductions;
        const char* due;
    };
    const Case cases[] = {
        // 31000 over 31 days: 2 absent and a half day cut 2500.
        {"monthly", "Monthly", "31000", 8, 2025, 3, 26, 2, 1, 0, "0", "0", "31000", "2500", "28500"},
        // The rate, not the earned pay, and the cut besides a deduction payment and an advance.
        {"monthly with payments", "monthly", "31000", 8, 2025, 3, 26, 2, 1, 0, "500", "10000", "31000", "3000", "18000"},
        // A week's 7000 over the 30 days of April is 30000; one absent day cuts 1000.
        {"weekly", "Weekly", "7000", 8, 2025, 4, 29, 1, 0, 0, "0", "0", "30000", "1000", "29000"},
        // 1000 a week over 31 days does not divide evenly: the cut still leaves the pay earned exactly.
        {"weekly in paisas", "Weekly", "1000", 8, 2025, 3, 30, 1, 0, 0, "0", "0", "4428.57", "142.86", "4285.71"},
        // Daily and hourly pay is what attendance earned; nothing is cut from it.
        {"daily", "Daily", "1000", 8, 2025, 3, 20, 3, 2, 2, "0", "0", "23000", "0", "23000"},
        {"hourly without hours", "Hourly", "200", 0, 2025, 3, 20, 3, 2, 2, "0", "0", "36800", "0", "36800"},
        {"daily with a deduction", "Daily", "1000", 8, 2025, 3, 20, 3, 2, 2, "700", "3000", "23000", "700", "19300"},
        // Nothing marked: the monthly rate is kept whole, the daily rate earns nothing.
        {"monthly unmarked", "Monthly", "30000", 8, 2025, 6, 0, 0, 0, 0, "0", "0", "30000", "0", "30000"},
        {"daily unmarked", "Daily", "1000", 8, 2025, 6, 0, 0, 0, 0, "0", "0", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StaffModel s = member(c.type, c.rate, c.hours);
        const QString key = StaffPayrollCalculator::formatMonthKey(c.year, c.month);
        QList<StaffPaymentModel> payments;
        if (rs(c.deductionPaid).isPositive())
            payments.append(payment(s, "deduction", c.deductionPaid, key));
        if (rs(c.advance).isPositive())
            payments.append(payment(s, "advance", c.advance, key));
        const SalarySlipInputs in = inputs(s, c.year, c.month, marks(c.year, c.month, c.present, c.absent, c.half, c.leave), payments);
        const SalarySlipFigures f = salarySlipFigures(in);
        EXPECT_EQ(f.salary, rs(c.salary));
        EXPECT_EQ(f.deductions, rs(c.deductions));
        EXPECT_EQ(f.paymentMade, rs(c.advance));
        EXPECT_EQ(f.balanceDue(), rs(c.due));
        // The slip's salary less its absence cut is the calculator's pay earned, to the paisa.
        EXPECT_EQ(f.salary - (f.deductions - rs(c.deductionPaid)), in.summary.earnedSalary);
        EXPECT_EQ(f.halfDays, c.half) << "the slip keeps the half days";
        EXPECT_EQ(f.present + f.absent + f.halfDays + f.unmarked + c.leave, in.summary.daysInMonth);
    }
}

TEST(SalarySlipFiguresTest, ThePreviousMonthsBalanceIsCarriedWithItsSign)
{
    struct Case {
        const char* what;
        const char* previous;
        const char* due;
        const char* status;
    };
    const Case cases[] = {
        {"still owed", "4500", "34500", "Pending"},
        {"settled", "0", "30000", "Pending"},
        // Overpaid by advances last month: this month owes that much less.
        {"overpaid", "-4500", "25500", "Pending"},
        {"overpaid beyond this month", "-30000", "0", "Paid"},
        {"overpaid and more", "-31000", "-1000", "Paid"},
    };
    const StaffModel s = member("Monthly", "30000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalarySlipInputs in = inputs(s, 2025, 4, {});
        SalarySlipModel previous;
        previous.staffId = s.id;
        previous.month = QStringLiteral("2025-03");
        previous.totalBalance = rs(c.previous);
        in.previousSlip = previous;
        const SalarySlipFigures f = salarySlipFigures(in);
        EXPECT_EQ(f.previousBalance, rs(c.previous));
        EXPECT_EQ(f.balanceDue(), rs(c.due));
        const SalarySlipModel slip = makeSalarySlip(f, s, QStringLiteral("b1"), QStringLiteral("2025-04"), QStringLiteral("id"), {});
        EXPECT_EQ(slip.totalBalance, rs(c.due));
        EXPECT_EQ(slip.previousBalance, rs(c.previous));
        EXPECT_EQ(slip.status, QLatin1String(c.status));
    }
    // No slip last month carries nothing.
    EXPECT_TRUE(salarySlipFigures(inputs(s, 2025, 4, {})).previousBalance.isZero());
}

TEST(SalarySlipFiguresTest, ASavedSlipGivesItsAmountsAndTheMonthItsCounts)
{
    const StaffModel s = member("Monthly", "30000");
    SalarySlipInputs in = inputs(s, 2025, 4, marks(2025, 4, 20, 2, 1, 0), {payment(s, "advance", "9000", QStringLiteral("2025-04"))});
    SalarySlipModel saved;
    saved.currentSalary = rs("32000");
    saved.bonus = rs("1500");
    saved.deductions = rs("400");
    saved.paymentMade = rs("5000");
    saved.previousBalance = rs("-700");
    in.savedSlip = saved;
    SalarySlipModel previous;
    previous.totalBalance = rs("9999");
    in.previousSlip = previous;
    SalarySlipFigures f = salarySlipFigures(in);
    EXPECT_TRUE(f.fromSavedSlip);
    EXPECT_EQ(f.salary, rs("32000"));
    EXPECT_EQ(f.bonus, rs("1500"));
    EXPECT_EQ(f.deductions, rs("400"));
    EXPECT_EQ(f.paymentMade, rs("5000"));
    EXPECT_EQ(f.previousBalance, rs("-700"));
    EXPECT_EQ(f.autoDetected, 0);
    EXPECT_EQ(f.present, 20);
    EXPECT_EQ(f.absent, 2);
    EXPECT_EQ(f.halfDays, 1);
    // A saved salary of 0 gives the month's pay instead.
    in.savedSlip->currentSalary = Money{};
    f = salarySlipFigures(in);
    EXPECT_EQ(f.salary, rs("30000"));
}

TEST(SalarySlipFiguresTest, WithoutStaffPaymentsTheLedgersExpensesNamingTheMemberCount)
{
    StaffModel s = member("Monthly", "30000");
    const QList<SlipLedgerEntry> ledger{
        {QStringLiteral("expense"), rs("8000"), QStringLiteral("Salary for Bilal Ahmed"), QDate(2025, 4, 5)},
        {QStringLiteral("EXPENSE"), rs("2000"), QStringLiteral("Eid bonus - bilal ahmed"), QDate(2025, 4, 28)},
        {QStringLiteral("expense"), rs("700"), QStringLiteral("Bilal Ahmed lunch"), QDate(2025, 5, 1)},
        {QStringLiteral("payment_given"), rs("900"), QStringLiteral("Bilal Ahmed"), QDate(2025, 4, 9)},
        {QStringLiteral("expense"), rs("300"), QStringLiteral("Tea for the shop"), QDate(2025, 4, 9)},
        {QStringLiteral("expense"), rs("450"), QStringLiteral("advance 5d0c7a1e-93b2-4f51-8a0d-1f2e3c4b5a69"), QDate(2025, 4, 11)},
    };
    SalarySlipInputs in = inputs(s, 2025, 4, {});
    in.ledgerEntries = ledger;
    SalarySlipFigures f = salarySlipFigures(in);
    EXPECT_EQ(f.paymentMade, rs("10450"));
    EXPECT_EQ(f.bonus, rs("2000"));
    EXPECT_EQ(f.autoDetected, 3);

    // A member without a name is found by the id alone.
    s.name = QStringLiteral("  ");
    in.staff = s;
    f = salarySlipFigures(in);
    EXPECT_EQ(f.paymentMade, rs("450"));
    EXPECT_EQ(f.autoDetected, 1);

    // Staff payments of the month win over the ledger, and count every type.
    in = inputs(member("Monthly", "30000"), 2025, 4, {},
                {payment(member("Monthly", "30000"), "bonus", "1000", QStringLiteral("2025-04")),
                 payment(member("Monthly", "30000"), "deduction", "200", QStringLiteral("2025-04")),
                 payment(member("Monthly", "30000"), "salary", "6000", QStringLiteral("2025-04"))});
    in.ledgerEntries = ledger;
    f = salarySlipFigures(in);
    EXPECT_EQ(f.paymentMade, rs("6000"));
    EXPECT_EQ(f.bonus, rs("1000"));
    EXPECT_EQ(f.deductions, rs("200"));
    EXPECT_EQ(f.autoDetected, 3);
}

TEST(SalarySlipFiguresTest, OnlyAMonthlyMembersFieldChangesTheStoredRate)
{
    struct Case {
        const char* type;
        const char* stored;
        const char* field;
        bool changes;
    };
    const Case cases[] = {
        {"Monthly", "30000", "32000", true},  {"Monthly", "30000", "30000", false}, {"Monthly", "30000", "0", false},
        {"Monthly", "30000", "-5", false},    {"Weekly", "7000", "30000", false},   {"Daily", "1000", "23000", false},
        {"Hourly", "200", "36800", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slipChangesStoredRate(member(c.type, c.stored), rs(c.field)), c.changes) << c.type << " " << c.field;
    StaffModel none = member("Monthly", "0");
    none.salary.reset();
    EXPECT_TRUE(slipChangesStoredRate(none, rs("25000"))) << "a member without a salary gets one";
}

TEST(SalarySlipFiguresTest, AnEmptyOrUnreadableSalaryFieldNeverBecomesOnePeriodsRate)
{
    // The loaded month's pay is 29500 for every member below; their rates differ by period.
    struct Case {
        const char* type;
        const char* rate;
        const char* field;
        const char* reads;
        bool unreadable;
    };
    const Case cases[] = {
        {"Monthly", "30000", "", "30000", false},     {"Monthly", "30000", "31,000", "30000", true},
        {"Monthly", "30000", " 31000 ", "31000", false},
        {"Weekly", "7000", "", "29500", false},       {"Weekly", "7000", "31,000", "29500", true},
        {"Daily", "1000", "   ", "29500", false},     {"Daily", "1000", "abc", "29500", true},
        {"Hourly", "200", "", "29500", false},        {"Hourly", "200", "28000.50", "28000.50", false},
    };
    for (const Case& c : cases) {
        const SlipSalaryReading r = readSlipSalaryField(QString::fromLatin1(c.field), member(c.type, c.rate), rs("29500"));
        EXPECT_EQ(r.salary, rs(c.reads)) << c.type << " '" << c.field << "'";
        EXPECT_EQ(r.unreadable, c.unreadable) << c.type << " '" << c.field << "'";
    }
}

TEST(SalarySlipFiguresTest, TheSavedSlipKeepsTheHalfDaysUnderPaid)
{
    SalarySlipFigures f;
    f.present = 20;
    f.absent = 2;
    f.halfDays = 3;
    f.unmarked = 5;
    f.salary = rs("30000");
    f.paymentMade = rs("30000");
    const SalarySlipModel slip = makeSalarySlip(f, member("Monthly", "30000"), QStringLiteral("b1"), QStringLiteral("2025-04"),
                                                QStringLiteral("slip-1"), QDateTime(QDate(2025, 5, 1), QTime(9, 0)));
    EXPECT_EQ(slip.paid, 3);
    EXPECT_EQ(slip.staffName, QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(slip.status, QStringLiteral("Paid")) << "nothing owed";
    EXPECT_EQ(slip.toJson().value(QStringLiteral("paid")).toInt(), 3);
}

TEST(SalarySlipAmountsTest, WholeRupeesAndPaisasWhenThereAreAny)
{
    struct Case {
        const char* amount;
        bool grouped;
        const char* text;
    };
    const Case cases[] = {
        {"12500", false, "Rs 12500"},     {"-1500", false, "Rs -1500"},          {"12499.6", false, "Rs 12499.60"},
        {"0.05", false, "Rs 0.05"},       {"0", false, "Rs 0"},                   {"1234567", true, "Rs 1,234,567"},
        {"-1234.5", true, "Rs -1,234.50"}, {"999", true, "Rs 999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slipAmountText(rs(c.amount), c.grouped), QLatin1String(c.text)) << c.amount;
    EXPECT_EQ(slipFieldText(rs("12499.6")), QStringLiteral("12499.60"));
    EXPECT_EQ(slipFieldText(rs("-700")), QStringLiteral("-700"));
}

} // namespace slip_figures_test
} // namespace tv
