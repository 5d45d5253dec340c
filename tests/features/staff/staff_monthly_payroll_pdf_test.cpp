// The month's attendance and payroll sheet: its rows and totals from the payroll calculator, the
// heading's days, the half days named as such, a negative balance with its sign, the Urdu words,
// and the PDF read back with pdftotext.
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/staff/reports/staff_monthly_payroll_pdf.h"
#include "features/staff/reports/staff_report_amounts.h"
#include "l10n/locale_notifier.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the monthly attendance and payroll sheet at two levels: the computed content, compared as
// exact Money, and the text of the finished PDF. The month built by april() feeds the figures test
// and both the English and the Urdu PDF test, so the same totals are seen as amounts and as
// printed words. The PDF tests go through pdfText, which builds, paints and reads back the sheet,
// and they skip when no text can be had.
StaffModel member(const char* id, const char* name, const char* type, const char* salary, std::optional<QString> designation = {})
{
    StaffModel s;
    s.id = QString::fromLatin1(id);
    s.businessId = QStringLiteral("b-1");
    s.name = QString::fromUtf8(name);
    s.salaryType = QString::fromLatin1(type);
    // Assigned without a dereference because the salary is itself optional: text that gives no
    // amount would leave the member without a salary. The payment helper below dereferences
    // instead, so its amount must parse.
    s.salary = Money::fromText(QString::fromLatin1(salary));
    s.designation = std::move(designation);
    return s;
}

StaffPaymentModel payment(const char* staffId, const char* type, const char* amount, const char* monthKey)
{
    StaffPaymentModel p;
    // Staff, type and month make up the id, so a second payment of the same type for one member
    // and month would repeat it. The four payments in april() differ in at least one of the three.
    p.id = QStringLiteral("p-") + QString::fromLatin1(staffId) + QString::fromLatin1(type) + QString::fromLatin1(monthKey);
    p.staffId = QString::fromLatin1(staffId);
    p.type = QString::fromLatin1(type);
    p.amount = *Money::fromText(QString::fromLatin1(amount));
    p.monthKey = QString::fromLatin1(monthKey);
    // The date is the same for each payment, even the one keyed to March, so monthKey alone tells
    // the months apart.
    p.paymentDate = QDateTime(QDate(2025, 4, 10), QTime(12, 0));
    return p;
}

// Days 1..count of April 2025 with the status.
void mark(QHash<QString, QString>& marks, int from, int count, const char* status)
{
    // The last day marked is from + count - 1: mark(sana, 21, 2, "half") writes the 21st and 22nd.
    // Days are padded to two digits to form keys such as 2025-04-03, and a later mark on the same
    // day replaces the earlier one.
    for (int d = from; d < from + count; ++d)
        marks.insert(QStringLiteral("2025-04-%1").arg(d, 2, 10, QLatin1Char('0')), QString::fromLatin1(status));
}

// April 2025 (30 days): Bilal monthly 30000 with 3 absent days; Sana daily 1000 with 20 present,
// 2 half, 2 leave and 2 absent; Kashif monthly 20000 paid 25000 in salary and advance.
StaffMonthlyPayrollInput april()
{
    StaffMonthlyPayrollInput in;
    in.businessName = QStringLiteral("Chai Khana");
    in.currencySymbol = QStringLiteral("Rs.");
    in.year = 2025;
    in.month = 4;
    in.staff = {member("s1", "Bilal Ahmed", "Monthly", "30000", QStringLiteral("Cook")), member("s2", "Sana Iqbal", "Daily", "1000"),
                member("s3", "Kashif Ali", "Monthly", "20000")};
    QHash<QString, QString> bilal;
    mark(bilal, 1, 3, "absent");
    QHash<QString, QString> sana;
    mark(sana, 1, 20, "present");
    mark(sana, 21, 2, "half");
    mark(sana, 23, 2, "leave");
    mark(sana, 25, 2, "absent");
    // Kashif has no entry at all, so his 30 days count as unmarked. Sana's marks cover 26 days and
    // leave 4 unmarked.
    in.attendance = {{QStringLiteral("s1"), bilal}, {QStringLiteral("s2"), sana}};
    // Salary and advance both count as paid for Kashif, 15000 + 10000 against the 20000 he earned.
    // The bonus adds to what Bilal is owed instead, and his 99999 is keyed to March and must not
    // appear in any April figure.
    in.payments = {payment("s3", "salary", "15000", "2025-04"), payment("s3", "advance", "10000", "2025-04"),
                   payment("s1", "bonus", "500", "2025-04"), payment("s1", "salary", "99999", "2025-03")};
    return in;
}

TEST(StaffMonthlyPayrollContentTest, RowsAndTotalsAreTheCalculatorsToThePaisa)
{
    const StaffMonthlyPayrollContent content = staffMonthlyPayrollContent(april());
    // The loop below indexes three rows, so a shorter list has to stop the test here.
    ASSERT_EQ(content.rows.size(), 3);
    struct Row {
        const char* name;
        int present, half, leave, absent, unmarked;
        const char* earned;
        const char* cut;
        const char* net;
        const char* balance;
    };
    // Bilal's day is worth 30000 / 30 = 1000, so 3 absent days cut 3000 and leave 27000; the 500
    // bonus makes 27500 payable. Sana earns by the day: 20 present, 2 halves worth 1 and 2 paid
    // leave days make 23 x 1000. Her absent days simply earn nothing, so her deduction stays 0.
    // Unmarked days cost the two monthly members nothing.
    const Row rows[] = {
        {"Bilal Ahmed", 0, 0, 0, 3, 27, "27000", "3000", "27500", "27500"},
        {"Sana Iqbal", 20, 2, 2, 2, 4, "23000", "0", "23000", "23000"},
        {"Kashif Ali", 0, 0, 0, 0, 30, "20000", "0", "20000", "-5000"},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& want = rows[i];
        const StaffMonthlySummary& s = content.rows[i].summary;
        SCOPED_TRACE(want.name);
        EXPECT_EQ(content.rows[i].staff.name, QString::fromUtf8(want.name)) << "the list's order";
        // The five day counts are compared as one tuple, in the order present, half, leave,
        // absent, unmarked.
        EXPECT_EQ(std::tuple(s.presentDays, s.halfDays, s.leaveDays, s.absentDays, s.unmarkedDays),
                  std::tuple(want.present, want.half, want.leave, want.absent, want.unmarked));
        EXPECT_EQ(s.earnedSalary, *Money::fromText(QString::fromLatin1(want.earned)));
        EXPECT_EQ(s.absenceDeduction, *Money::fromText(QString::fromLatin1(want.cut)));
        EXPECT_EQ(s.netPayable, *Money::fromText(QString::fromLatin1(want.net)));
        EXPECT_EQ(s.balance, *Money::fromText(QString::fromLatin1(want.balance)));
    }
    // Payments of another month change nothing; an overpaid member lowers the total due.
    EXPECT_EQ(content.basePayroll, *Money::fromText(u"51000"));
    // The sum of the net payables, bonus included: 27500 + 23000 + 20000.
    EXPECT_EQ(content.netEarned, *Money::fromText(u"70500"));
    // Kashif's two payments alone; Bilal's bonus is not counted as money already paid.
    EXPECT_EQ(content.paidAndAdvance, *Money::fromText(u"25000"));
    // 70500 - 25000, which is also the sum of the balances: 27500 + 23000 - 5000.
    EXPECT_EQ(content.balanceDue, *Money::fromText(u"45500"));

    // The month is padded to two digits, so 5 becomes 05.
    EXPECT_EQ(staffMonthlyPayrollFileName(2025, 5), QStringLiteral("Staff_Attendance_Payroll_2025-05.pdf"));
}

// Totals are summed to the paisa and rounded once when printed: three rates of 10000.40 print
// 10000 each but add up to 30001, never to the 30000 of their printed figures.
TEST(StaffMonthlyPayrollContentTest, TotalsAreTheExactSumRoundedOnce)
{
    StaffMonthlyPayrollInput in;
    in.currencySymbol = QStringLiteral("Rs.");
    in.year = 2025;
    in.month = 4;
    in.staff = {member("s1", "Bilal", "Monthly", "10000.40"), member("s2", "Sana", "Monthly", "10000.40"),
                member("s3", "Kashif", "Monthly", "10000.40")};
    const StaffMonthlyPayrollContent content = staffMonthlyPayrollContent(in);
    EXPECT_EQ(content.basePayroll, *Money::fromText(u"30001.20"));
    struct Case {
        const char* paisas;
        const char* figure;
    };
    // Halves round away from zero on both sides, 123.50 to 124 and -123.50 to -124, and -0.40
    // prints as 0 with no minus sign. The staff book differs here: it cuts toward zero, so
    // 15000.75 prints as 15000 there.
    for (const Case& c : {Case{"30001.20", "30001"}, Case{"10000.40", "10000"}, Case{"123.50", "124"}, Case{"-123.50", "-124"},
                          Case{"-0.40", "0"}, Case{"0.40", "0"}, Case{"-5000", "-5000"}})
        EXPECT_EQ(staffReportFigure(*Money::fromText(QString::fromLatin1(c.paisas))), QString::fromLatin1(c.figure)) << c.paisas;
    EXPECT_EQ(staffReportAmount(QStringLiteral("Rs."), content.basePayroll), QStringLiteral("Rs. 30001"));
}

class StaffMonthlyPayrollPdfTest : public test::ReportPdfTest {
protected:
    // An empty result means the text could not be read back, and the callers turn it into a skip.
    // The input is taken by value and moved into the build, so the caller's own copy stays as it
    // was.
    static std::optional<QString> pdfText(StaffMonthlyPayrollInput in, const QString& keepAs)
    {
        const ReportDocument doc = test::run(buildMonthlyAttendancePayrollPdfDoc(std::move(in)));
        const QByteArray pdf = ReportPainter::toPdf(doc);
        // The PDF is handed over before its text is read, so this step does not depend on
        // pdftotext.
        test::keepPdfForLooking(pdf, keepAs);
        return test::foldedPdfText(pdf);
    }
};

TEST_F(StaffMonthlyPayrollPdfTest, PdfNamesEveryMemberWithTotalsHalfDaysAndSignedBalances)
{
    const std::optional<QString> text = pdfText(april(), QStringLiteral("staff_monthly_payroll.pdf"));
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    for (const QString& want :
         {QStringLiteral("Staff Attendance & Payroll - April 2025"), QStringLiteral("Chai Khana"), QStringLiteral("Bilal Ahmed"),
          QStringLiteral("Sana Iqbal"), QStringLiteral("Kashif Ali"), QStringLiteral("Cook"), QStringLiteral("Staff"),
          QStringLiteral("MONTHLY ATTENDANCE SUMMARY (1-30 April 2025)"), QStringLiteral("DYNAMIC SALARY & PAYROLL STATEMENT (April 2025)"),
          QStringLiteral("HALF DAY"), QStringLiteral("Base Payroll"), QStringLiteral("Rs. 51000"), QStringLiteral("Rs. 70500"),
          QStringLiteral("Rs. 25000"), QStringLiteral("Rs. 45500"), QStringLiteral("Rs. -5000"), QStringLiteral("88%"),
          QStringLiteral("3000"), QStringLiteral("Powered by: Talvoro · Staff Attendance & Payroll")})
        EXPECT_TRUE(text->contains(want)) << want.toStdString() << " in " << text->left(3000).toStdString();
    // The amount belongs to Bilal's March salary, so finding it would mean that payments were not
    // filtered by month.
    EXPECT_FALSE(text->contains(QStringLiteral("99999"))) << "a payment of another month";
    EXPECT_FALSE(text->contains(QStringLiteral("PAID"))) << "a half day is never called paid";
}

TEST_F(StaffMonthlyPayrollPdfTest, EmptyTeamAndFebruaryHeadings)
{
    struct Case {
        int year;
        const char* heading;
    };
    // The heading's last day comes from the calendar: 2024 is a leap year and ends February on the
    // 29th, 2025 on the 28th.
    for (const Case& c : {Case{2024, "MONTHLY ATTENDANCE SUMMARY (1-29 February 2024)"}, Case{2025, "MONTHLY ATTENDANCE SUMMARY (1-28 February 2025)"}}) {
        // Staff, attendance and payments all stay empty, so the sheet has to stand without a
        // single row.
        StaffMonthlyPayrollInput in;
        in.businessName = QStringLiteral("Chai Khana");
        in.currencySymbol = QStringLiteral("Rs.");
        in.year = c.year;
        in.month = 2;
        const std::optional<QString> text = pdfText(in, QStringLiteral("staff_monthly_payroll_empty.pdf"));
        if (!text)
            GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_TRUE(text->contains(QString::fromLatin1(c.heading))) << c.heading;
        EXPECT_TRUE(text->contains(QStringLiteral("Total Staff"))) << c.year;
        // The content holds four money totals: base payroll, net earned, paid with advances, and
        // balance due. With no staff each must print as a zero amount, not as a blank.
        EXPECT_GE(text->count(QStringLiteral("Rs. 0")), 4) << "every total is the symbol and 0";
    }
}

TEST_F(StaffMonthlyPayrollPdfTest, TheSheetsOwnWordsInUrdu)
{
    // The locale has to be set before pdfText, which both builds and paints the sheet.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const std::optional<QString> text = pdfText(april(), QStringLiteral("staff_monthly_payroll_urdu.pdf"));
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // Only the labels change language. Names, the month in the heading, the amounts and HALF DAY
    // stay as they are in the English sheet.
    for (const QString& want : {QStringLiteral("کل عملہ"), QStringLiteral("خالص تنخواہ"), QStringLiteral("HALF DAY"), QStringLiteral("Bilal Ahmed"),
                                QStringLiteral("April 2025"), QStringLiteral("Rs. 45500")})
        EXPECT_TRUE(text->contains(want)) << want.toStdString() << " in " << text->left(3000).toStdString();
    // An English label still on the page would mean that the sheet mixes both languages for its
    // own words.
    EXPECT_FALSE(text->contains(QStringLiteral("Net Balance Due")));
}

} // namespace
} // namespace tv
