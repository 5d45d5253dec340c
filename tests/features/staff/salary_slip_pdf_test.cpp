// The printed salary slip read back from its PDF: the member, the month, the half days under
// their own name, the lines shown by what the slip holds and a total that adds them up exactly;
// one page always, in English and in Urdu.
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/staff/reports/salary_slip_pdf.h"
#include "support/pdf_tools.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace tv {
namespace slip_pdf_test {

// Takes amounts as text so that paisas stay exact. The text must be a readable amount, since the
// result is dereferenced at once.
Money rs(const char* text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// The slip that the tests start from and then change. Its total is 30000 + 2000 - 500 - 10000 -
// 1500 = 20000, and its day counts, 24 + 2 + 3 + 2, fill the 31 days of March. The month is given
// as the 17th to show that only month and year are printed.
SalarySlipDocContent slip()
{
    SalarySlipDocContent c;
    c.staff.id = QStringLiteral("5d0c7a1e-93b2-4f51-8a0d-1f2e3c4b5a69");
    c.staff.name = QStringLiteral("cashier one");
    c.staff.salaryType = QStringLiteral("Monthly");
    c.month = QDate(2025, 3, 17);
    c.present = 24;
    c.absent = 2;
    c.halfDays = 3;
    c.unmarked = 2;
    c.currentSalary = rs("30000");
    c.bonus = rs("2000");
    c.deductions = rs("500");
    c.paymentMade = rs("10000");
    c.previousBalance = rs("-1500");
    c.businessName = QStringLiteral("Madina Store");
    c.logo = QImage();
    c.generatedOn = QDate(2025, 4, 1);
    return c;
}

// Offers two ways to look at a slip: the laid-out document, whose texts and boxes can be read
// directly, and the text read back from the finished PDF, which needs an outside tool.
class SalarySlipPdfTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    }
    static ReportDocument layOut(const SalarySlipDocContent& c, const AppLocale& locale = {})
    {
        return layOutSalarySlip(ReportKit(reportTheme()), c, locale);
    }
    // Keeps a copy of the PDF under keepAs for looking at by eye. When the text cannot be read it
    // returns an empty string, so a check for a wanted text then fails rather than passes.
    static QString pdfText(const ReportDocument& doc, const QString& keepAs)
    {
        const QByteArray pdf = ReportPainter::toPdf(doc);
        test::keepPdfForLooking(pdf, keepAs);
        return test::foldedPdfText(pdf).value_or(QString());
    }
    // Everything drawn lies inside the page's margins: the slip is one page, never cut.
    static void expectInsideMargins(const ReportDocument& doc)
    {
        const QRectF inside = QRectF(QPointF(0, 0), doc.pageSize).adjusted(29.5, 29.5, -29.5, -29.5);
        // A failed ASSERT leaves only this helper, not the test that called it. It stands before
        // the loop because pages[0] is read there.
        ASSERT_EQ(doc.pageCount(), 1);
        for (const ReportItem& item : doc.pages[0].items) {
            const QRectF box = boundsOf(item);
            // Lines have no height, so each edge is compared rather than asking contains().
            const bool in = box.left() >= inside.left() && box.right() <= inside.right() && box.top() >= inside.top() &&
                            box.bottom() <= inside.bottom();
            EXPECT_TRUE(in) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        }
    }
    // Tries the text tool on an empty document. No value means the tool cannot be used, and the
    // tests that read PDFs then skip themselves.
    static bool hasPdfText() { return test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})).has_value(); }
};

// The layout is checked for its margins first, then the PDF for its words. Several of them are
// derived: "CA" comes from the name "cashier one", "5d0c7a1e" is the first 8 characters of the id,
// and the business name is printed in capitals.
TEST_F(SalarySlipPdfTest, TheSlipPrintsTheMemberTheMonthTheHalfDaysAndTheTotal)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const SalarySlipDocContent c = slip();
    const ReportDocument doc = layOut(c);
    expectInsideMargins(doc);
    const QString text = pdfText(doc, QStringLiteral("salary_slip.pdf"));
    for (const char* want : {"MADINA STORE", "Salary & Payroll Statement", "SALARY SLIP", "PERIOD: Mar 2025", "cashier one", "CA",
                             "ID: 5d0c7a1e", "Type: Monthly", "ATTENDANCE SUMMARY", "PRESENT", "ABSENT", "HALF DAY", "UNMARKED",
                             "SALARY DETAILS", "Current Month Salary", "Rs 30000", "Bonus Added", "Rs 2000", "Deductions", "Rs 500",
                             "Payment Made", "Rs 10000", "Previous Month Balance", "Rs -1500", "TOTAL BALANCE", "Net Payable",
                             "Rs 20000", "AUTHORIZED SIGNATURES", "EMPLOYEE SIGNATURE", "AUTHORIZED SIGNATORY",
                             "No stamp required", "Generated: 01 Apr 2025"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << " in " << text.toStdString();
    // The search minds the case of letters, so "Payment Made" does not disturb it.
    EXPECT_FALSE(text.contains(QStringLiteral("PAID"))) << "the half days are not called paid days";
    // The half-day count stands under its own label, in the box's blue.
    const ReportTextRun* half = doc.findText(0, QStringLiteral("HALF DAY"));
    // Must stop the test here, because the loop below reads the label's box.
    ASSERT_NE(half, nullptr);
    bool countAbove = false;
    // The digit alone would not prove anything, so the run must also have the box's colour and end
    // no lower than the label's top, with half a point allowed.
    for (const ReportTextRun& run : doc.textRuns(0))
        if (run.text == QLatin1String("3") && run.color == QColor(0x21, 0x96, 0xF3) && run.box.bottom() <= half->box.top() + 0.5)
            countAbove = true;
    EXPECT_TRUE(countAbove);
    EXPECT_EQ(salarySlipFileName(c.staff, c.month), QStringLiteral("SalarySlip_cashier_one_Mar2025.pdf"));
}

// Each line the slip prints, read back from the PDF with the sign its label gives it, adds up to
// the printed total, whatever sign a bonus, deduction or carried balance has.
TEST_F(SalarySlipPdfTest, PrintedLinesAlwaysAddUpToTheTotalBalance)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char* what;
        const char* bonus;
        const char* deductions;
        const char* previous;
        const char* total;
    };
    // Salary stays 30000 and payment 10000 in each row. The last one comes to 30000 - 1000 - 500 -
    // 10000 - 1500 = 17000; in the third, a deduction of -300 raises the total to 20300.
    const Case cases[] = {
        {"every figure positive", "2000", "500", "1500", "Rs 23000"},
        {"a bonus taken back", "-1000", "0", "0", "Rs 19000"},
        {"a deduction refunded", "0", "-300", "0", "Rs 20300"},
        {"negative bonus and an overpaid last month", "-1000", "500", "-1500", "Rs 17000"},
    };
    // Label → sign it carries towards the total.
    const std::pair<const char*, int> signs[] = {{"Current Month Salary", 1}, {"Bonus Added", 1}, {"Deductions", -1},
                                                 {"Payment Made", -1},        {"Previous Month Balance", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalarySlipDocContent s = slip();
        s.bonus = rs(c.bonus);
        s.deductions = rs(c.deductions);
        s.previousBalance = rs(c.previous);
        const QString text = pdfText(layOut(s), QStringLiteral("salary_slip_signs.pdf"));
        qint64 sum = 0;
        int lines = 0;
        for (const auto& [label, sign] : signs) {
            // Captures whole rupees with their sign. The rows above must therefore have no paisas,
            // as "Rs 0.50" would be read as 0.
            const QRegularExpression line(QStringLiteral("%1\\s+Rs (-?\\d+)").arg(QString::fromLatin1(label)));
            const QRegularExpressionMatch m = line.match(text);
            // A figure of zero has no line, so a missing label is not yet a failure; the count
            // after the loop finds a line that should have been there.
            if (!m.hasMatch())
                continue;
            ++lines;
            // The printed sign and the label's sign both count: "Rs -300" beside Deductions adds
            // -1 * -300 = 300.
            sum += sign * m.captured(1).toLongLong();
        }
        // Salary and payment always; every figure that is not zero besides.
        const int expectedLines = 2 + !s.bonus.isZero() + !s.deductions.isZero() + !s.previousBalance.isZero();
        EXPECT_EQ(lines, expectedLines) << text.toStdString();
        const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("Net Payable\\s+Rs (-?\\d+)")).match(text);
        ASSERT_TRUE(total.hasMatch()) << text.toStdString();
        EXPECT_EQ(QStringLiteral("Rs ") + total.captured(1), QString::fromLatin1(c.total));
        EXPECT_EQ(sum, total.captured(1).toLongLong()) << "the printed lines come to the printed total";
    }
}

// Characters that could form a path are replaced one for one and not run together. The six of
// "../../" become six underscores, which with the one after "SalarySlip" makes seven.
TEST_F(SalarySlipPdfTest, ANameNeverLeadsTheFileOutOfItsFolder)
{
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Ali Raza", "SalarySlip_Ali_Raza_Mar2025.pdf"},
        {"../../etc/passwd", "SalarySlip_______etc_passwd_Mar2025.pdf"},
        {"a/b\\c..d", "SalarySlip_a_b_c__d_Mar2025.pdf"},
    };
    for (const Case& c : cases) {
        StaffModel staff;
        staff.name = QString::fromLatin1(c.name);
        const QString file = salarySlipFileName(staff, QDate(2025, 3, 1));
        EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.name;
        // Checks the rule itself besides the exact name, so that a changed expectation in the
        // table cannot let a separator through.
        EXPECT_FALSE(file.contains(u'/') || file.contains(u'\\') || file.contains(QStringLiteral(".."))) << c.name;
    }
}

// Reads the texts from the layout, so it runs without the PDF tool. The totals follow from salary
// 30000 and payment 10000: 30000 - 1000 - 10000 + 2500 = 21500, and 30000 + 0.50 - 0.25 - 10000 =
// 20000.25. A weekly member's salary line has another label, but counts in the same way.
TEST_F(SalarySlipPdfTest, LinesFollowWhatTheSlipHolds)
{
    struct Case {
        const char* what;
        const char* type;
        const char* bonus;
        const char* deductions;
        const char* previous;
        QStringList shown;
        QStringList hidden;
        const char* total;
    };
    const Case cases[] = {
        {"only the salary and the payment", "Monthly", "0", "0", "0", {"Current Month Salary", "Payment Made"},
         {"Bonus Added", "Deductions", "Previous Month Balance"}, "Rs 20000"},
        // A negative bonus is printed with its sign, as the total counts it.
        {"negative bonus", "Monthly", "-1000", "0", "2500", {"Previous Month Balance", "Bonus Added", "Rs -1000"}, {}, "Rs 21500"},
        {"paisas kept", "Monthly", "0.50", "0.25", "0", {"Rs 0.50", "Rs 0.25"}, {}, "Rs 20000.25"},
        {"a weekly member's month", "Weekly", "0", "0", "0", {"Month's Pay"}, {"Current Month Salary"}, "Rs 20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalarySlipDocContent s = slip();
        s.staff.salaryType = QString::fromLatin1(c.type);
        s.bonus = rs(c.bonus);
        s.deductions = rs(c.deductions);
        s.previousBalance = rs(c.previous);
        const QStringList texts = layOut(s).texts(0);
        // Joined so that a wanted text may be part of a longer run; the line break keeps two
        // neighbouring runs from forming a match together.
        const QString all = texts.join(u'\n');
        for (const QString& want : c.shown)
            EXPECT_TRUE(all.contains(want)) << want.toStdString();
        for (const QString& not_ : c.hidden)
            EXPECT_FALSE(all.contains(not_)) << not_.toStdString();
        // Asks the list, not the joined text, so the total must be a whole run. In the joined text
        // "Rs 20000" would also be found inside "Rs 20000.25".
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.total))) << all.toStdString();
    }
}

// The initials are "ST" when there is no name and a single capital when the name has one letter.
// These checks use the layout and come before the skip, so they run without the PDF tool as well.
TEST_F(SalarySlipPdfTest, ShortAndEmptyNamesAndAnUrduSlip)
{
    SalarySlipDocContent s = slip();
    s.staff.name = QString();
    s.staff.id = QStringLiteral("ab12");
    QStringList texts = layOut(s).texts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("ST")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ab12"))) << "an id shorter than 8 is printed whole";
    s.staff.name = QStringLiteral("z");
    EXPECT_TRUE(layOut(s).texts(0).contains(QStringLiteral("Z")));

    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    // Starts again from the full slip, since the name and id were changed above and the total
    // below is that of the unchanged figures.
    s = slip();
    s.staff.name = QStringLiteral("محمد علی");
    s.businessName = QStringLiteral("مدینہ اسٹور");
    const ReportDocument urdu = layOut(s, AppLocale::fromCode(QStringLiteral("ur")));
    // Urdu's taller lines still leave the signatures and the footer on the page.
    expectInsideMargins(urdu);
    EXPECT_NE(urdu.findText(0, QStringLiteral("Talvoro")), nullptr);
    const QString text = pdfText(urdu, QStringLiteral("salary_slip_urdu.pdf"));
    // Names and labels are in Urdu, while the amount and the month keep their Latin letters and
    // digits.
    for (const QString& want : {QStringLiteral("محمد علی"), QStringLiteral("مدینہ اسٹور"), QStringLiteral("تنخواہ کی پرچی"),
                                QStringLiteral("کل بقایا"), QStringLiteral("Rs 20000"), QStringLiteral("Mar 2025")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.toStdString();
}

} // namespace slip_pdf_test
} // namespace tv
