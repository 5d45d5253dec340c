// The member's monthly statement: the month's payments only, the six tiles from the payroll
// figures, one register row per day with its mark read as the calculator reads it, the empty
// month's sentence, the file name and title, payment days on this device's clock, and the PDF
// read back in English and in Urdu.
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "features/staff/reports/staff_statement_pdf.h"
#include "l10n/locale_notifier.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the monthly staff statement in two layers: first the plain functions that work out its
// content, amounts, file name and title, then the document laid out from them. The second layer
// reads the text runs of the laid-out pages and, where pdftotext is installed, the text of the
// finished PDF. The tests share one member, one set of marks and one list of payments for March
// 2026, so the same figures return throughout: 29,000 earned and 5,000 still due. A change to a
// shared value therefore moves the expected numbers of several tests at once.
Money rs(qint64 rupees)
{
    return Money::fromRupees(rupees);
}

// The monthly salary of 31,000 is chosen to match March's 31 days: one day is worth 1,000, so each
// cut can be worked out by eye.
StaffModel ali()
{
    StaffModel s;
    s.id = QStringLiteral("st-ali");
    s.businessId = QStringLiteral("b-1");
    s.name = QStringLiteral("Ali Raza");
    s.role = QStringLiteral("Cashier");
    // With no designation the statement shows the role, "Cashier". A later test fills it in and
    // expects it to be printed in the role's place.
    s.designation = QString();
    s.phoneNumber = QStringLiteral("0300-1234567");
    s.cnicNumber = QStringLiteral("35202-1234567-1");
    s.salaryType = QStringLiteral("Monthly");
    s.salary = rs(31000);
    return s;
}

// The day always falls in March 2026, whatever monthKey says. A payment with key "2026-02" and day
// 2 is thus dated 2 March, which shows that the statement picks payments by their key and not by
// their date.
StaffPaymentModel payment(const char* type, qint64 rupees, const char* monthKey, int day, const char* notes = "")
{
    // The counter runs on across tests, so each payment gets its own id, but the number depends on
    // which tests ran before. Expectations must not name these ids.
    static int n = 0;
    StaffPaymentModel p;
    p.id = QStringLiteral("pay-%1").arg(++n);
    p.businessId = QStringLiteral("b-1");
    p.staffId = QStringLiteral("st-ali");
    p.staffName = QStringLiteral("Ali Raza");
    p.type = QString::fromLatin1(type);
    p.amount = rs(rupees);
    p.monthKey = QString::fromLatin1(monthKey);
    p.notes = QString::fromUtf8(notes);
    // Local time, ten in the morning: far enough from midnight that the printed day is the one
    // passed in.
    p.paymentDate = QDateTime(QDate(2026, 3, day), QTime(10, 0));
    p.createdAt = p.paymentDate;
    return p;
}

// March 2026 begins on a Sunday: two present, two half days, two paid leaves, one absence, one
// code nobody knows and 24 days without a mark.
QHash<QString, QString> marchMarks()
{
    // The spellings vary on purpose: letter codes, words, small letters and surrounding blanks
    // must all be understood. The absence on 1 April lies outside the month; if it counted,
    // another day's pay of 1,000 would be cut.
    return {{"2026-03-01", "P"},        {"2026-03-02", " present "}, {"2026-03-03", "h"},   {"2026-03-04", "half_day"},
            {"2026-03-05", "L"},        {"2026-03-06", "paid_leave"}, {"2026-03-07", "A"}, {"2026-03-08", "sick"},
            {"2026-04-01", "A"}};
}

QList<StaffPaymentModel> marchPayments()
{
    // The days run 28, 10, 15, 20, so a list sorted by date would differ from the order given. The
    // 9,999 of the February payment appears in no other figure, which lets a test search the text
    // for it.
    return {payment("salary", 20000, "2026-03", 28, "March part"), payment("advance", 5000, "2026-03", 10),
            payment("bonus", 1500, "2026-03", 15, "Eid"), payment("deduction", 500, "2026-03", 20, "Late"),
            payment("salary", 9999, "2026-02", 2, "February")};
}

TEST(StaffStatementContentTest, KeepsTheMonthsPaymentsAndLabelsEveryDay)
{
    // Month and year are separate arguments, the month third and the year last; both are plain
    // numbers, so take care not to swap them.
    const StaffStatementContent c = staffStatementContent(marchMarks(), 3, ali(), marchPayments(), 2026);
    ASSERT_EQ(c.monthPayments.size(), 4) << "February's salary is left out";
    EXPECT_EQ(c.monthPayments.first().notes, "March part") << "in the order given";
    // 31,000 over 31 days: one absence and two half days cut two days.
    EXPECT_EQ(c.summary.earnedSalary, rs(29000));
    EXPECT_EQ(c.summary.balance, rs(5000)) << "29,000 + 1,500 - 500 - 5,000 - 20,000";
    ASSERT_EQ(c.days.size(), 31);
    // One label for each of the first nine days. Day 8 holds the code "sick", which is read as no
    // mark, and day 9 has no entry at all; both end up as "Unmarked".
    const char* const labels[] = {"Present", "Present", "Half Day", "Half Day", "Paid Leave", "Paid Leave", "Absent", "Unmarked", "Unmarked"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c.days[i].statusLabel, QString::fromLatin1(labels[i])) << "day " << i + 1;
    EXPECT_EQ(c.periodEnd, QDate(2026, 3, 31));

    struct Month {
        int year;
        int month;
        int days;
    };
    // Covers a leap February, a plain one, a month of 30 days and December, whose end borders on
    // the next year. Marks and payments are empty here, and there must still be one row per day.
    for (const Month m : {Month{2028, 2, 29}, Month{2026, 2, 28}, Month{2026, 4, 30}, Month{2026, 12, 31}})
        EXPECT_EQ(staffStatementContent({}, m.month, ali(), {}, m.year).days.size(), m.days) << m.year << "-" << m.month;
}

TEST(StaffStatementContentTest, AmountsAreWholeRupeesWithTheirSign)
{
    struct Case {
        qint64 paisas;
        const char* text;
    };
    // Halves round away from zero in both directions: 12,350 paisas are 123.50 rupees and give
    // 124, and the negative amount gives -124. An amount of -40 paisas rounds to zero and must
    // lose its minus sign.
    const Case cases[] = {{3000000, "Rs. 30000"}, {-200000, "Rs. -2000"}, {12350, "Rs. 124"}, {-12350, "Rs. -124"}, {0, "Rs. 0"}, {-40, "Rs. 0"}};
    for (const Case& c : cases)
        EXPECT_EQ(staffStatementAmount(QStringLiteral("Rs."), Money::fromPaisas(c.paisas)), QString::fromLatin1(c.text)) << c.paisas;
    StaffModel named = ali();
    // The two blanks in the name become two underscores in the file name, not one, while the title
    // keeps the name as it was typed.
    named.name = QStringLiteral("Muhammad  Ali Raza");
    EXPECT_EQ(staffStatementFileName(named, QStringLiteral("2026-03")), "Staff_Muhammad__Ali_Raza_2026-03.pdf");
    EXPECT_EQ(staffStatementTitle(named), "Muhammad  Ali Raza - Statement");
}

TEST(StaffStatementContentTest, ANameNeverLeadsTheFileOutOfItsFolder)
{
    struct Case {
        const char* name;
        const char* file;
    };
    // Each slash, backslash and dot of the name turns into one underscore. The six characters of
    // "../../" give six, and the one after "Staff" makes seven in a row.
    const Case cases[] = {
        {"Ali Raza", "Staff_Ali_Raza_2026-03.pdf"},
        {"../../etc/passwd", "Staff_______etc_passwd_2026-03.pdf"},
        {"a/b\\c..d", "Staff_a_b_c__d_2026-03.pdf"},
    };
    for (const Case& c : cases) {
        StaffModel named = ali();
        named.name = QString::fromLatin1(c.name);
        const QString file = staffStatementFileName(named, QStringLiteral("2026-03"));
        EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.name;
        // Holds the rule itself apart from the expected strings, so a new case with a wrongly
        // written expectation still cannot let a path through.
        EXPECT_FALSE(file.contains(u'/') || file.contains(u'\\') || file.contains(QStringLiteral(".."))) << c.name;
    }
}

class StaffStatementPdfTest : public test::ReportPdfTest {
protected:
    // Gives an empty string when no text could be read. A check that some text is absent would
    // pass on that, so tests ask hasPdfText() before they rely on this.
    static QString pdfText(const ReportDocument& doc, const QString& keepAs)
    {
        const QByteArray pdf = ReportPainter::toPdf(doc);
        test::keepPdfForLooking(pdf, keepAs);
        return test::foldedPdfText(pdf).value_or(QString());
    }
    // Tries the whole way from document to text on an empty document; no value means the text
    // cannot be read on this machine and the test is skipped.
    static bool hasPdfText() { return test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})).has_value(); }
    // Goes on after a missing text, so one run names all that are missing, each with the first
    // 4,000 characters that were found.
    static void expectAll(const QString& text, std::initializer_list<QString> wants)
    {
        for (const QString& want : wants)
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.left(4000).toStdString();
    }
    // Fixes shop name, currency and month at March 2026, and uses the shared marks unless others
    // are given. The earned salary therefore stays 29,000 in tests that only change the payments.
    static ReportDocument build(const StaffModel& staff, QList<StaffPaymentModel> payments, QHash<QString, QString> marks = marchMarks())
    {
        return test::run(buildStaffIndividualReportPdfDoc("Madina Store", "Rs.", std::move(marks), 3, staff, std::move(payments), 2026));
    }
};

TEST_F(StaffStatementPdfTest, PrintsTheMemberTheMonthsTotalsPaymentsAndRegister)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const ReportDocument doc = build(ali(), marchPayments());
    ASSERT_GE(doc.pageCount(), 2) << "31 register rows run onto a second page";
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Staff Statement: Ali Raza")));
    EXPECT_TRUE(doc.findText(doc.pageCount() - 1, QStringLiteral("Staff Statement: Ali Raza"))) << "the header on every page";

    const QString text = pdfText(doc, QStringLiteral("staff_statement.pdf"));
    // Worked from the shared data: "1 / 24" is one absence and 24 unmarked days, made of 23
    // without an entry and the one with the unknown code. The 25,000 is the salary of 20,000 plus
    // the advance of 5,000.
    expectAll(text, {QStringLiteral("Madina Store"), QStringLiteral("Ali Raza"), QStringLiteral("Cashier"), QStringLiteral("0300-1234567"),
                     QStringLiteral("CNIC: 35202-1234567-1"), QStringLiteral("Rate: Rs. 31000 / Monthly"), QStringLiteral("Period: March 2026"),
                     QStringLiteral("Present / Half / Leave"), QStringLiteral("1 / 24"), QStringLiteral("Rs. 29000"),
                     QStringLiteral("Rs. 1500"), QStringLiteral("Rs. 25000"), QStringLiteral("Balance Due"), QStringLiteral("Rs. 5000"),
                     QStringLiteral("PAYMENT & ADVANCE HISTORY (4 Entries)"), QStringLiteral("Amount (Rs.)"), QStringLiteral("Salary Paid"),
                     QStringLiteral("Advance Taken"), QStringLiteral("Bonus / Overtime"), QStringLiteral("Deduction / Fine"),
                     QStringLiteral("28 Mar 26"), QStringLiteral("March part"), QStringLiteral("DAILY ATTENDANCE REGISTER (March 2026)"),
                     QStringLiteral("01 Mar 2026"), QStringLiteral("Sunday"), QStringLiteral("31 Mar 2026"), QStringLiteral("Tuesday"),
                     QStringLiteral("Half Day"), QStringLiteral("Paid Leave"), QStringLiteral("Unmarked"),
                     QStringLiteral("Individual Staff Statement (Ali Raza)")});
    // "February" is the note of the payment that belongs to the other month and 9,999 its amount;
    // neither may reach the page, in a row or in a total.
    EXPECT_FALSE(text.contains(QStringLiteral("February"))) << "another month's payment";
    EXPECT_FALSE(text.contains(QStringLiteral("9999")));
    EXPECT_FALSE(text.contains(QStringLiteral("01 Apr 2026"))) << "only the month's days";
    // Every page says which it is of how many; pdftotext parts the pages with a form feed.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), doc.pageCount());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(doc.pageCount()))) << "page " << i + 1;

    // Each register row says its own day's mark.
    const QStringList runs = doc.texts(0) + doc.texts(1);
    // On a list, contains() compares whole runs, so this finds the tile's complete text and not a
    // piece of a longer one.
    EXPECT_TRUE(runs.contains(QStringLiteral("2 / 2 / 2"))) << "present / half / leave";
    // A row's cells follow each other in the runs as date, weekday and status. The position of the
    // date is enough to read the other two.
    const qsizetype seventh = runs.indexOf(QStringLiteral("07 Mar 2026"));
    ASSERT_GE(seventh, 0);
    EXPECT_EQ(runs.mid(seventh, 3), (QStringList{"07 Mar 2026", "Saturday", "Absent"}));
    const qsizetype eighth = runs.indexOf(QStringLiteral("08 Mar 2026"));
    ASSERT_GE(eighth, 0);
    // value() gives an empty string past the end of the list, so a row cut short fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(runs.value(eighth + 2), "Unmarked") << "a code nobody knows";
}

TEST_F(StaffStatementPdfTest, AnEmptyMonthAnOverpaidMonthAndAMemberWithoutCnic)
{
    StaffModel staff = ali();
    staff.cnicNumber = QString();
    staff.designation = QStringLiteral("Head Cashier");
    // The only payment carries February's key, so March counts as a month without entries although
    // the payment is dated 2 March.
    const ReportDocument empty = build(staff, {payment("salary", 9999, "2026-02", 2)});
    // The bar between runs lets a later check such as "|Rs. 29000|" match one whole run, not the
    // same digits inside a longer text.
    const QString joined = empty.texts(0).join(u'|');
    EXPECT_TRUE(joined.contains(QStringLiteral("PAYMENT & ADVANCE HISTORY (0 Entries)"))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("No salary, advance, or bonus entries recorded in March 2026."))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("Head Cashier  ·  0300-1234567"))) << "the designation before the role";
    EXPECT_FALSE(joined.contains(QStringLiteral("CNIC"))) << "no CNIC line without one";
    EXPECT_TRUE(joined.contains(QStringLiteral("|Rs. 29000|"))) << "the earned figure stands without payments";

    // One payment larger than the 29,000 earned: the balance is 29,000 - 35,000 = -6,000, and it
    // must be neither cut to zero nor shown as a positive sum.
    const ReportDocument overpaid = build(ali(), {payment("salary", 35000, "2026-03", 28)});
    const QString over = overpaid.texts(0).join(u'|');
    EXPECT_TRUE(over.contains(QStringLiteral("(1 Entries)"))) << over.toStdString();
    EXPECT_TRUE(over.contains(QStringLiteral("|Rs. -6000|"))) << "29,000 - 35,000 keeps its sign: " << over.toStdString();
}

TEST_F(StaffStatementPdfTest, TheStatementsWordsFollowTheLanguageAndDatesStayEnglish)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The language is set before the document is built, because the laid-out runs already hold the
    // translated words.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const ReportDocument doc = build(ali(), marchPayments());
    const QString urdu = pdfText(doc, QStringLiteral("staff_statement_urdu.pdf"));
    expectAll(urdu, {QStringLiteral("حاضر"), QStringLiteral("آدھا دن"), QStringLiteral("روزانہ حاضری رجسٹر"), QStringLiteral("Ali Raza"),
                     QStringLiteral("Sunday"), QStringLiteral("March 2026")});
    // (A line that mixes both directions comes back from the PDF in another order: the tiles are checked as laid out.)
    const QStringList runs = doc.texts(0);
    EXPECT_TRUE(runs.contains(QStringLiteral("واجب الادا بقایا"))) << runs.join(u'|').toStdString();
    EXPECT_TRUE(runs.contains(QStringLiteral("Rs. 5000")));
    // English labels must be gone, while weekday, month name and amounts are expected unchanged
    // above. This catches a label that was left out of the translation.
    EXPECT_FALSE(urdu.contains(QStringLiteral("Balance Due")));
    EXPECT_FALSE(urdu.contains(QStringLiteral("Half Day")));
    // The preview's title and its "Generating ..." line.
    EXPECT_EQ(staffStatementTitle(ali()), QStringLiteral("Ali Raza - اسٹیٹمنٹ"));
}

TEST_F(StaffStatementPdfTest, APaymentIsPrintedUnderItsDayOnThisDevicesClock)
{
    // Five hours ahead of UTC: 21:30 UTC on 9 March is 02:30 on 10 March here.
    const test::DashboardFixedZone zone("PKT-5");
    struct Case {
        const char* what;
        QDateTime stamp;
        const char* day;
        const char* notDay;
    };
    // The first stamp would show 9 March if printed in UTC. The second is 19:30 UTC on the 9th and
    // would slip back if converted. The third becomes 23:59 on 9 March here, the last minute
    // before the day turns.
    const Case cases[] = {
        {"stamped in UTC the evening before", QDateTime(QDate(2026, 3, 9), QTime(21, 30), Qt::UTC), "10 Mar 26", "09 Mar 26"},
        {"stamped in local time just after midnight", QDateTime(QDate(2026, 3, 10), QTime(0, 30)), "10 Mar 26", "09 Mar 26"},
        {"stamped in UTC before the day turns here", QDateTime(QDate(2026, 3, 9), QTime(18, 59), Qt::UTC), "09 Mar 26", "10 Mar 26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaffPaymentModel p = payment("advance", 700, "2026-03", 1);
        // Replaces the helper's stamp but leaves the month key at March, so the payment stays on
        // the statement whichever day is printed.
        p.paymentDate = c.stamp;
        const QStringList runs = build(ali(), {p}).texts(0);
        EXPECT_TRUE(runs.contains(QString::fromLatin1(c.day))) << runs.join(u'|').toStdString();
        // Payment days have a two-digit year and register days a four-digit one, so the register's
        // own row for the other day cannot match here.
        EXPECT_FALSE(runs.contains(QString::fromLatin1(c.notDay)));
    }
}

} // namespace
} // namespace tv
