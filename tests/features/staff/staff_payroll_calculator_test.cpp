// One member's month worked out from the marks and the payments, in paisa.
#include "features/staff/services/staff_payroll_calculator.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

// Feeds one member's month to the payroll calculator from a table of cases and compares each
// figure of the summary in paisa. A case writes its attendance as a string of day letters, which
// marksOf turns into a map from date key to status, and its payments as short records that the
// test turns into payment models. Two sums are then checked for each case: pay less the absence
// cut, and the day counts against the length of the month. A second test covers the reading of
// status codes and the writing of date and month keys.
struct Pay {
    const char* staffId;
    const char* monthKey;
    const char* type;
    qint64 paisas;
};

// Both parts are raw text, so a case can hold a badly formed key or an unknown code that the day
// letters cannot express.
struct Mark {
    const char* key;
    const char* status;
};

// Cases are filled by position, and many neighbouring fields are plain numbers. A field added or
// moved in the middle shifts the values after it, often without a compile error, so the whole
// table must be changed with it.
struct Case {
    const char* what;
    const char* salaryType;
    // The rate for one unit of the salary type: a month, a week, a day or an hour. Absent means no
    // salary is set.
    std::optional<qint64> ratePaisas;
    double hours;
    int year;
    int month;
    // One letter a day from the 1st: P present, A absent, H half, L leave, '.' none.
    const char* days;
    // Put in after the day letters, so a mark for the same date replaces the letter's.
    std::vector<Mark> marks;
    std::vector<Pay> payments;
    // Expected.
    int daysInMonth, present, absent, half, leave, unmarked;
    // In paisa. The net is earned plus bonus less deductions, but not below zero; the balance is
    // the net less advances and salary already paid, and may go negative.
    qint64 monthPay, earned, absenceCut, bonus, deductions, advances, salaryPaid, net, balance;
    double percent;
};

// Joins both ways of writing attendance into the one map the calculator takes. Position 0 in the
// letters is the 1st of the month, and the string may stop before the month ends.
QHash<QString, QString> marksOf(const Case& c)
{
    QHash<QString, QString> marks;
    // Indexed by the character itself, with null for characters that have no text. A '.' therefore
    // adds no mark, and letters must stay within 0 to 127.
    const char* texts[128] = {};
    texts['P'] = "present";
    texts['A'] = "absent";
    texts['H'] = "half";
    texts['L'] = "leave";
    for (int i = 0; c.days[i]; ++i)
        if (const char* text = texts[int(c.days[i])])
            marks.insert(StaffPayrollCalculator::formatDateKey(QDate(c.year, c.month, i + 1)), QString::fromLatin1(text));
    // Keys and codes go in untouched, since it is the calculator that must cope with spacing, case
    // and foreign dates.
    for (const Mark& m : c.marks)
        marks.insert(QString::fromLatin1(m.key), QString::fromLatin1(m.status));
    return marks;
}

// 24 marked days worth 23 paid ones: 20 present, 2 on leave and 2 halves. At 100000 a day that is
// 2300000; at 20000 an hour for eight hours a day it is 3680000.
const char* const p20l2h2 = "PPPPPPPPPPPPPPPPPPPPLLHH";

TEST(StaffPayrollCalculatorTest, WorksOutEveryFieldOfTheMonth)
{
    // Of 20 marked days 13 count as attended, 10 + 2 + 2 halves, which gives 65 percent. Six
    // absences and two halves cut seven day rates.
    const char* const p10a6h2l2 = "PPPPPPPPPPAAAAAAHHLL";
    const char* const a30 = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    // Monthly and weekly pay start from the full month and lose only absences, so unmarked days
    // are paid; daily and hourly pay count marked days alone. March at 3100000 has a day rate of
    // 100000, so "AAH" cuts 250000. Rounding comes last: 500000 a week over 31 days is 500000 / 7
    // * 31 = 2214286, whereas a day rate rounded first to 71429 would give 2214299.
    const Case cases[] = {
        {"monthly: two absent and a half day cut 2.5 day rates", "Monthly", 3100000, 8, 2025, 3, "AAH", {}, {},
         31, 0, 2, 1, 0, 28, 3100000, 2850000, 250000, 0, 0, 0, 0, 2850000, 2850000, 0.5 / 3 * 100},
        {"weekly: the week's rate over seven days, one absent", "Weekly", 700000, 8, 2025, 4, "A", {}, {},
         30, 0, 1, 0, 0, 29, 3000000, 2900000, 100000, 0, 0, 0, 0, 2900000, 2900000, 0},
        {"daily: present, leave and half a day per half day", "Daily", 100000, 8, 2025, 3, p20l2h2, {}, {},
         31, 20, 0, 2, 2, 7, 2300000, 2300000, 0, 0, 0, 0, 0, 2300000, 2300000, 23.0 / 24 * 100},
        {"hourly with no working hours counts eight", "Hourly", 20000, 0, 2025, 3, p20l2h2, {}, {},
         31, 20, 0, 2, 2, 7, 3680000, 3680000, 0, 0, 0, 0, 0, 3680000, 3680000, 23.0 / 24 * 100},
        {"hourly with negative working hours counts eight", "hourly", 20000, -4, 2025, 3, p20l2h2, {}, {},
         31, 20, 0, 2, 2, 7, 3680000, 3680000, 0, 0, 0, 0, 0, 3680000, 3680000, 23.0 / 24 * 100},
        {"hourly with part hours", "Hourly", 15000, 7.5, 2025, 3, "PPH", {}, {},
         31, 2, 0, 1, 0, 28, 281250, 281250, 0, 0, 0, 0, 0, 281250, 281250, 5.0 / 6 * 100},
        {"no marks, monthly: full pay in a leap February", "Monthly", 3000000, 8, 2024, 2, "", {}, {},
         29, 0, 0, 0, 0, 29, 3000000, 3000000, 0, 0, 0, 0, 0, 3000000, 3000000, 0},
        {"no marks, weekly: a whole February", "Weekly", 700000, 8, 2025, 2, "", {}, {},
         28, 0, 0, 0, 0, 28, 2800000, 2800000, 0, 0, 0, 0, 0, 2800000, 2800000, 0},
        {"no marks, daily: nothing earned", "Daily", 100000, 8, 2025, 12, "", {}, {},
         31, 0, 0, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"a day rate that is no whole paisa is rounded once", "Monthly", 1000000, 8, 2025, 2, "AH", {}, {},
         28, 0, 1, 1, 0, 26, 1000000, 946429, 53571, 0, 0, 0, 0, 946429, 946429, 25},
        {"weekly over 31 days: month pay and cut each rounded once", "Weekly", 500000, 8, 2025, 3, "AAA", {}, {},
         31, 0, 3, 0, 0, 28, 2214286, 2000000, 214286, 0, 0, 0, 0, 2000000, 2000000, 0},
        {"every day absent cuts the whole month", "Monthly", 3000000, 8, 2025, 6, a30, {}, {},
         30, 0, 30, 0, 0, 0, 3000000, 0, 3000000, 0, 0, 0, 0, 0, 0, 0},
        {"no salary: bonus still counts", "Monthly", std::nullopt, 8, 2025, 3, "P", {}, {{"s1", "2025-03", "bonus", 50000}},
         31, 1, 0, 0, 0, 30, 0, 0, 0, 50000, 0, 0, 0, 50000, 50000, 100},
        {"deductions above pay and bonus: nothing payable, balance minus what was paid", "Daily", 100000, 8, 2025, 3, "PP", {},
         {{"s1", "2025-03", "bonus", 10000}, {"s1", "2025-03", "deduction", 500000}, {"s1", "2025-03", "advance", 20000},
          {"s1", "2025-03", "salary", 30000}},
         31, 2, 0, 0, 0, 29, 200000, 200000, 0, 10000, 500000, 20000, 30000, 0, -50000, 100},
        {"advances and salary above net: balance below zero", "Monthly", 3100000, 8, 2025, 3, "", {},
         {{"s1", "2025-03", "advance", 1000000}, {"s1", "2025-03", "salary", 2500000}},
         31, 0, 0, 0, 0, 31, 3100000, 3100000, 0, 0, 0, 1000000, 2500000, 3100000, -400000, 0},
        {"other staff, other months and unknown types change nothing; type case is ignored", "Monthly", 3100000, 8, 2025, 3, "", {},
         {{"s2", "2025-03", "bonus", 99900}, {"s1", "2025-02", "bonus", 99900}, {"s1", "2025-03", "loan", 99900},
          {"s1", "2025-03", "Bonus", 12345}, {"s1", "2025-03", "DEDUCTION", 345}},
         31, 0, 0, 0, 0, 31, 3100000, 3100000, 0, 12345, 345, 0, 0, 3112000, 3112000, 0},
        {"codes in any case and spacing; empty, unknown, clear and foreign keys are unmarked", "Monthly", 3100000, 8, 2025, 12, "",
         {{"2025-12-01", " P "}, {"2025-12-02", "HALF_DAY"}, {"2025-12-03", "PAID_LEAVE"}, {"2025-12-04", ""}, {"2025-12-05", "x"},
          {"2025-12-06", "__CLEAR__"}, {"2025-12-07", "A"}, {"2025-11-30", "absent"}, {"2025-12-8", "absent"}},
         {},
         31, 1, 1, 1, 1, 27, 3100000, 2950000, 150000, 0, 0, 0, 0, 2950000, 2950000, 62.5},
        {"attendance percent over the marked days only", "Monthly", 3000000, 8, 2025, 6, p10a6h2l2, {}, {},
         30, 10, 6, 2, 2, 10, 3000000, 2300000, 700000, 0, 0, 0, 0, 2300000, 2300000, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaffModel staff;
        staff.id = "s1";
        staff.salaryType = c.salaryType;
        // A missing rate stays absent in the model and is not turned into zero, so the calculator
        // meets the same gap as with a member who has no salary.
        staff.salary = c.ratePaisas ? std::optional<Money>(Money::fromPaisas(*c.ratePaisas)) : std::nullopt;
        staff.workingHours = c.hours;
        QList<StaffPaymentModel> payments;
        for (const Pay& p : c.payments) {
            // Only these four fields are set. There is no payment date, so the month of a payment
            // can be told only by its month key.
            StaffPaymentModel m;
            m.staffId = p.staffId;
            m.monthKey = p.monthKey;
            m.type = p.type;
            m.amount = Money::fromPaisas(p.paisas);
            payments.append(m);
        }
        const StaffMonthlySummary s = StaffPayrollCalculator::calculateMonthlySummary(staff, c.year, c.month, marksOf(c), payments);
        EXPECT_EQ(s.daysInMonth, c.daysInMonth);
        EXPECT_EQ(s.presentDays, c.present);
        EXPECT_EQ(s.absentDays, c.absent);
        EXPECT_EQ(s.halfDays, c.half);
        EXPECT_EQ(s.leaveDays, c.leave);
        EXPECT_EQ(s.unmarkedDays, c.unmarked);
        // The type comes back as it was given: "hourly" is calculated like "Hourly" but keeps its
        // small letter.
        EXPECT_EQ(s.salaryType, c.salaryType);
        // No salary shows as zero in the summary, though it is absent in the model.
        EXPECT_EQ(s.baseSalary, Money::fromPaisas(c.ratePaisas.value_or(0)));
        EXPECT_EQ(s.monthPay, Money::fromPaisas(c.monthPay));
        EXPECT_EQ(s.earnedSalary, Money::fromPaisas(c.earned));
        EXPECT_EQ(s.absenceDeduction, Money::fromPaisas(c.absenceCut));
        EXPECT_EQ(s.bonus, Money::fromPaisas(c.bonus));
        EXPECT_EQ(s.deductions, Money::fromPaisas(c.deductions));
        EXPECT_EQ(s.advances, Money::fromPaisas(c.advances));
        EXPECT_EQ(s.salaryPaid, Money::fromPaisas(c.salaryPaid));
        // With 200000 earned, a bonus of 10000 and deductions of 500000 the net stops at 0. The
        // balance then takes off the 20000 advance and the 30000 salary: -50000.
        EXPECT_EQ(s.netPayable, Money::fromPaisas(c.net));
        EXPECT_EQ(s.balance, Money::fromPaisas(c.balance));
        // Percentages such as 23 / 24 * 100 have no exact binary form, so a tiny rounding
        // difference is allowed.
        EXPECT_DOUBLE_EQ(s.attendancePercent(), c.percent);
        // The slip's lines add up: pay before cuts less the absence cut is what was earned.
        EXPECT_EQ(s.monthPay - s.absenceDeduction, s.earnedSalary);
        // A day must fall into exactly one group; one counted twice or dropped would break this
        // sum.
        EXPECT_EQ(s.presentDays + s.absentDays + s.halfDays + s.leaveDays + s.unmarkedDays, s.daysInMonth);
    }
}

// An absent result means unmarked, which is kept apart from the four known statuses.
TEST(StaffPayrollCalculatorTest, ReadsCodesAndWritesKeys)
{
    // Spaces around a code and its case are ignored, but the whole text must match: " P " is
    // present while "present day" is nothing.
    const struct {
        std::optional<QString> code;
        std::optional<QString> status;
    } codes[] = {{std::nullopt, std::nullopt},   {"present", "present"}, {" P ", "present"},   {"a", "absent"},     {"ABSENT", "absent"},
                 {"half", "half"},               {"Half_Day", "half"},   {"h", "half"},        {"leave", "leave"},  {"L", "leave"},
                 {"PAID_LEAVE", "leave"},        {"", std::nullopt},     {"x", std::nullopt}, {"__CLEAR__", std::nullopt},
                 {"present day", std::nullopt}};
    // The fallback "(none)" appears only in the failure message; the comparison uses the optional
    // itself.
    for (const auto& c : codes)
        EXPECT_EQ(StaffPayrollCalculator::normalizeStatus(c.code), c.status) << c.code.value_or("(none)").toStdString();

    // The year is padded to four digits and month and day to two. Marks are looked up by this
    // text, so an unpadded key such as 2025-12-8 finds no day.
    EXPECT_EQ(StaffPayrollCalculator::formatDateKey(QDate(987, 1, 1)), "0987-01-01");
    EXPECT_EQ(StaffPayrollCalculator::formatDateKey(QDate(2025, 3, 5)), "2025-03-05");
    // Months count from 1, so 3 is March.
    EXPECT_EQ(StaffPayrollCalculator::formatMonthKey(2025, 3), "2025-03");
    EXPECT_EQ(StaffPayrollCalculator::formatMonthKey(2025, 12), "2025-12");
}

} // namespace
} // namespace tv
