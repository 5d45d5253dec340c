// The staff book: who is on the register by the period's last day, the payroll as the stored
// salaries cut to whole units, and the document read back from its laid-out pages.
#include "core/documents/report_painter.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "features/staff/reports/staff_book_report.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the staff book from its filter to its printed pages: which members keptStaff lets through
// and what totalPayroll makes of them, the cells rowCells prints for one member, then the laid-out
// document and its PDF text. The helpers build members with fixed defaults, so a test states just
// the fields it is about. The filter and document tests share one March 2025 range, and their
// expected rows follow from its last day.
Money staffBookRs(double amount)
{
    // The dereference needs a value, so amounts passed here must be ones fromDouble can turn into
    // Money.
    return *Money::fromDouble(amount);
}

// Passing std::nullopt as the salary leaves the field unset, which is not the same as leaving the
// argument out: that gives 20000. The joining day has no default, so each caller decides whether
// the member is dated by it or by createdAt.
StaffModel staffBookMember(const char* name, std::optional<QDate> joined, std::optional<double> salary = 20000)
{
    StaffModel s;
    // Members built from the same name share an id, as the eighty workers of the paging test do.
    s.id = QString::fromLatin1(name).toLower();
    s.name = QString::fromUtf8(name);
    s.role = QStringLiteral("Helper");
    s.phoneNumber = QStringLiteral("0300-1111111");
    s.joiningDate = joined;
    // This stamp lies before the March range, so a member without a joining day is on the register
    // unless a test moves it.
    s.createdAt = QDateTime(QDate(2025, 1, 10), QTime(9, 0));
    if (salary)
        s.salary = staffBookRs(*salary);
    return s;
}

// The start shuts nobody out of the rows; it shows in the printed period, while the last day
// decides who is kept.
const ReportDateRange kStaffBookMarch{QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))};

// One date decides for each member: the joining day if set, else the day the row was made. Bilal
// shows the precedence, as his row was made in January but his joining day of 1 April leaves him
// out. A member with neither date is kept.
TEST(StaffBookTest, TheRegisterByTheRangesLastDay)
{
    StaffModel madeInApril = staffBookMember("Zara", std::nullopt);
    madeInApril.createdAt = QDateTime(QDate(2025, 4, 2), QTime(10, 0));
    StaffModel undated = staffBookMember("Omar", std::nullopt);
    undated.createdAt = QDateTime();
    // Five hours ahead of UTC: a row made is dated by this device's day.
    const test::DashboardFixedZone zone("PKT-5");
    const auto madeAt = [](const char* name, QDateTime when) {
        StaffModel s = staffBookMember(name, std::nullopt);
        s.createdAt = when;
        return s;
    };
    struct Row {
        const char* what;
        StaffModel staff;
        bool kept;
    };
    // The two UTC stamps depend on the fixed zone: 19:30 UTC is 00:30 on 1 April at five hours
    // ahead, so Rehan is out, while 18:30 UTC is 23:30 on 31 March, so Sadia is in. Compared by
    // their UTC dates, both would be kept.
    const Row table[] = {
        {"joined on the last day", staffBookMember("Ali", QDate(2025, 3, 31)), true},
        {"joined the day after", staffBookMember("Bilal", QDate(2025, 4, 1)), false},
        {"joined long before the start: the start leaves nobody out", staffBookMember("Sana", QDate(2019, 6, 1)), true},
        {"no joining day, made before the end", staffBookMember("Hina", std::nullopt), true},
        {"no joining day, made after the end", madeInApril, false},
        {"no date at all", undated, true},
        {"made at 23:30 on the last day", madeAt("Kashif", QDateTime(QDate(2025, 3, 31), QTime(23, 30))), true},
        {"made at 00:30 the day after", madeAt("Nadia", QDateTime(QDate(2025, 4, 1), QTime(0, 30))), false},
        {"stamped in UTC on the last evening, the day after here",
         madeAt("Rehan", QDateTime(QDate(2025, 3, 31), QTime(19, 30), Qt::UTC)), false},
        {"stamped in UTC on the last afternoon, the last day here",
         madeAt("Sadia", QDateTime(QDate(2025, 3, 31), QTime(18, 30), Qt::UTC)), true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        // Each member is filtered alone, so a wrong answer points to its own row of the table.
        EXPECT_EQ(staff_book_report::keptStaff({row.staff}, kStaffBookMarch).size(), row.kept ? 1 : 0);
    }
    // Left out of the rows is left out of the payroll too.
    const QList<StaffModel> kept = staff_book_report::keptStaff(
        {staffBookMember("Ali", QDate(2025, 3, 31), 15000.75), staffBookMember("Bilal", QDate(2025, 4, 1), 99999),
         staffBookMember("Sana", QDate(2020, 1, 1), 20000.5)},
        kStaffBookMarch);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].name, QStringLiteral("Ali")) << "list order";
    // 15000.75 + 20000.5 = 35001.25 is cut only when printed, giving 35001. Cutting each salary
    // first would give 15000 + 20000 = 35000.
    EXPECT_EQ(staff_book_report::totalPayroll(kept), staffBookRs(35001.25)) << "exact sum";
    EXPECT_EQ(staff_book_report::moneyText(QStringLiteral("Rs."), staff_book_report::totalPayroll(kept)), QStringLiteral("Rs. 35001"));
}

TEST(StaffBookTest, RowCells)
{
    StaffModel daily = staffBookMember("Ali", QDate(2025, 3, 5), 15000.75);
    daily.designation = QStringLiteral("Cashier");
    daily.salaryType = QStringLiteral("Daily");
    StaffModel emptyDesignation = staffBookMember("Sana", QDate(2025, 3, 5));
    // A null QString still gives the optional a value, so the designation counts as set and its
    // cell stays blank. Omar's is never set, and his cell falls back to the role.
    emptyDesignation.designation = QString();
    StaffModel noSalary = staffBookMember("Omar", std::nullopt, std::nullopt);
    noSalary.createdAt = QDateTime();
    struct Row {
        const char* what;
        StaffModel staff;
        QStringList want;
    };
    const Row table[] = {
        {"designation, a day rate cut toward zero", daily,
         {"1", "Ali", "0300-1111111", "Cashier", "Daily", "Rs. 15000", "05 Mar 2025"}},
        {"an empty designation stays empty, not the role", emptyDesignation,
         {"1", "Sana", "0300-1111111", "", "Monthly", "Rs. 20000", "05 Mar 2025"}},
        {"no designation: the role; no salary: 0; no date: -", noSalary,
         {"1", "Omar", "0300-1111111", "Helper", "Monthly", "Rs. 0", "-"}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(staff_book_report::rowCells(1, QStringLiteral("Rs."), row.staff), row.want);
    }
}

class StaffBookDocumentTest : public test::ReportPdfTest {
protected:
    ReportDocument build(QList<StaffModel> staff)
    {
        return test::run(buildStaffBookPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs."), kStaffBookMarch, std::move(staff)));
    }
};

TEST_F(StaffBookDocumentTest, NobodyOnTheRegisterGivesTheHeadingsAndZeroTotals)
{
    const ReportDocument doc = build({staffBookMember("Bilal", QDate(2025, 4, 1))});
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    // QStringList::contains compares whole entries, so each of these must be a text item of its
    // own on the page.
    for (const char* want : {"Ali Traders - Staff Book Report", "Staff Name", "Role / Desig", "Salary (Rs.)", "Joined Date",
                             "Total Staff", "Total Monthly Payroll", "Report Period", "01 Mar 2025 to 31 Mar 2025", "Rs. 0"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << " in " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Bilal")));
    // The empty payroll reads "Rs. 0", which is a different entry and is not counted here.
    EXPECT_EQ(texts.count(QStringLiteral("0")), 1) << "the head count";
}

TEST_F(StaffBookDocumentTest, ALongRegisterRunsOverPagesUnderTheHeaderWithShadedOddRows)
{
    QList<StaffModel> staff;
    for (int i = 0; i < 80; ++i)
        staff.append(staffBookMember("Worker", QDate(2025, 2, 1), 1000));
    staff[0].name = QStringLiteral("علی رضا");
    const ReportDocument doc = build(staff);
    // Stops the test here if there is one page, since page index 1 is read below.
    ASSERT_GE(doc.pageCount(), 2);
    for (int page = 0; page < doc.pageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(doc.findText(page, QStringLiteral("Ali Traders - Staff Book Report"))) << "the page header on every page";
        EXPECT_TRUE(doc.findText(page, QStringLiteral("Page %1 of %2").arg(page + 1).arg(doc.pageCount())));
    }
    EXPECT_FALSE(doc.texts(1).contains(QStringLiteral("Staff Name"))) << "the column heads stand once";
    const int last = doc.pageCount() - 1;
    EXPECT_TRUE(doc.texts(last).contains(QStringLiteral("80")));
    // 80 members at 1000 each; the total follows the rows, so it stands on the last page.
    EXPECT_TRUE(doc.texts(last).contains(QStringLiteral("Rs. 80000")));
    // The 1st row white, the 2nd shaded.
    int shaded = 0;
    for (const ReportItem& item : doc.pages[0].items)
        if (const auto* rect = std::get_if<ReportRect>(&item); rect && rect->fill == kPdfShade)
            ++shaded;
    // A lower bound rather than an exact count, so the number of rows that fit on the first page
    // may change.
    EXPECT_GT(shaded, 10);
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("staff_book.pdf"));
    const std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text->contains(QStringLiteral("علی رضا"))) << "an Urdu name is drawn with the Arabic face";
}

} // namespace
} // namespace tv
