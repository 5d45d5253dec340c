/*
 * Works out a month's pay for a whole team and prints it as two tables over one set of rows:
 * attendance first, then salaries. The calculator is run once per member; the totals are added up
 * from the same summaries that fill the rows, so tiles and tables rest on the same figures. The
 * coroutine gathers what belongs to the calling side, namely the logo, the language and the clock,
 * and then passes the calculation and the layout together to a background worker. File name and
 * screen title are built separately from the month key.
 */
#include "staff_monthly_payroll_pdf.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "features/staff/reports/staff_report_amounts.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv {

namespace {

// Serves both as the footer of the pages and as the label of the end stamp. It is kept
// untranslated here and put through the sheet's language where it is used.
const QString kPayrollSheetLabel = QStringLiteral("Powered by: Talvoro · Staff Attendance & Payroll");

// Dates on the sheet keep English month names whatever the screens' language.
QString payrollPeriodLabel(int year, int month)
{
    // The C locale gives English names, so year 2025 and month 5 read "May 2025". The month must
    // be 1 to 12, otherwise the date is invalid and the label comes out empty.
    return QLocale::c().toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
}

QString payrollRoleOf(const StaffModel& staff)
{
    // A designation of blanks only counts as missing and gives way to the role; any other is
    // printed without its outer blanks.
    const QString designation = staff.designation.value_or(QString()).trimmed();
    return designation.isEmpty() ? staff.role : designation;
}

QString payrollPercentText(double percent)
{
    // Rounds to the nearest whole number with halves away from zero: 92.5 prints as "93%".
    return QString::number(std::llround(percent)) + u'%';
}

} // namespace

StaffMonthlyPayrollContent staffMonthlyPayrollContent(const StaffMonthlyPayrollInput& in)
{
    StaffMonthlyPayrollContent content;
    content.rows.reserve(in.staff.size());
    // Stands in for members who have no marks at all, so they still go through the calculator and
    // keep their row. It is declared outside the loop so that both branches of the choice below
    // are references to existing maps and no marks are copied.
    const QHash<QString, QString> none;
    for (const StaffModel& staff : in.staff) {
        const auto marks = in.attendance.constFind(staff.id);
        StaffPayrollRow row{staff, StaffPayrollCalculator::calculateMonthlySummary(
                                       staff, in.year, in.month, marks == in.attendance.constEnd() ? none : *marks, in.payments)};
        content.basePayroll += row.summary.baseSalary;
        content.netEarned += row.summary.netPayable;
        // Advances and salary payments are joined here just as in the "Paid/Adv" column, so the
        // tile is the sum of that column before rounding.
        content.paidAndAdvance += row.summary.advances + row.summary.salaryPaid;
        content.balanceDue += row.summary.balance;
        // The row is moved away here, so the totals have to read its summary before this line.
        content.rows.append(std::move(row));
    }
    return content;
}

// Fills the pages from top to bottom: totals, attendance table, payroll table, end stamp. The
// order of the add calls is the order on paper, and finish comes last because it hands over the
// document.
ReportDocument layOutStaffMonthlyPayroll(const ReportKit& kit, const ReportHeaderInfo& header, const StaffMonthlyPayrollInput& in,
                                         const AppLocale& locale)
{
    // These helpers hold references to the parameters, so they must not outlive this call.
    const auto words = [&locale](const QString& text) { return translate(locale, text); };
    const auto amount = [&in](Money value) { return staffReportAmount(in.currencySymbol, value); };
    const auto figure = [](Money value) { return staffReportFigure(value); };
    const StaffMonthlyPayrollContent content = staffMonthlyPayrollContent(in);
    const QString period = payrollPeriodLabel(in.year, in.month);
    // Taken from the calendar so that the heading names the month's real last day: February 2024
    // gives "1-29 February 2024".
    const int lastDay = QDate(in.year, in.month, 1).daysInMonth();

    ReportPageSetup setup;
    // The label has to be in the setup before the pager is built from it.
    setup.footerLabel = words(kPayrollSheetLabel);
    ReportPager pager(kit, header, setup);
    const qreal width = pager.bodyWidth();

    pager.addSummary({{words(QStringLiteral("Total Staff")), QString::number(in.staff.size())},
                      {words(QStringLiteral("Base Payroll")), amount(content.basePayroll)},
                      {words(QStringLiteral("Net Earned")), amount(content.netEarned)},
                      {words(QStringLiteral("Paid / Advance")), amount(content.paidAndAdvance)},
                      {words(QStringLiteral("Net Balance Due")), amount(content.balanceDue)}});
    // A block with a height and no items is plain vertical space.
    pager.add(ReportBlock{QSizeF(width, 12), {}});

    // The text is translated with its placeholder still in it and filled in afterwards; filling it
    // first would give the translation a different text to look up for each month.
    pager.add(kit.text(words(QStringLiteral("MONTHLY ATTENDANCE SUMMARY (%1)")).arg(QStringLiteral("1-%1 %2").arg(lastDay).arg(period)),
                       ReportFontRole::bold, 10, kPdfPrimary, width));
    // The one-letter columns say what they count: a half day is never read as a paid day.
    pager.add(kit.text(words(QStringLiteral("P = Present · H = HALF DAY · L = Leave · A = Absent · Unmk = Unmarked")),
                       ReportFontRole::regular, 7.5, kPdfGrey, width));
    pager.add(ReportBlock{QSizeF(width, 6), {}});
    // Nine weights for nine columns. The header and the rows share this list and the alignments
    // below, which keeps the cells under their titles.
    const QList<int> attendanceWeights{1, 3, 2, 1, 1, 1, 1, 1, 2};
    const QList<Qt::Alignment> attendanceAligns{Qt::AlignLeading, Qt::AlignLeading, Qt::AlignLeading, Qt::AlignCenter, Qt::AlignCenter,
                                                Qt::AlignCenter,  Qt::AlignCenter,  Qt::AlignCenter,  Qt::AlignTrailing};
    pager.add(kit.tableHeaderWithFlex({QStringLiteral("#"), words(QStringLiteral("Staff Name")), words(QStringLiteral("Role")),
                                       QStringLiteral("P"), QStringLiteral("H"), QStringLiteral("L"), QStringLiteral("A"),
                                       words(QStringLiteral("Unmk")), words(QStringLiteral("Rate"))},
                                      attendanceWeights, width, attendanceAligns));
    for (int i = 0; i < content.rows.size(); ++i) {
        const StaffPayrollRow& row = content.rows[i];
        const StaffMonthlySummary& s = row.summary;
        // Every odd index passes true for the alternate row style, so the second, fourth and later
        // even-numbered rows differ from their neighbours.
        pager.add(kit.tableRowWithFlex({QString::number(i + 1), row.staff.name, payrollRoleOf(row.staff), QString::number(s.presentDays),
                                        QString::number(s.halfDays), QString::number(s.leaveDays), QString::number(s.absentDays),
                                        QString::number(s.unmarkedDays), payrollPercentText(s.attendancePercent())},
                                       attendanceWeights, width, i % 2 == 1, attendanceAligns));
    }
    pager.add(ReportBlock{QSizeF(width, 16), {}});

    pager.add(kit.text(words(QStringLiteral("DYNAMIC SALARY & PAYROLL STATEMENT (%1)")).arg(period), ReportFontRole::bold, 10, kPdfPrimary,
                       width));
    pager.add(ReportBlock{QSizeF(width, 6), {}});
    const QList<int> payrollWeights{1, 3, 2, 2, 2, 2, 2, 2, 2};
    QList<Qt::Alignment> payrollAligns{Qt::AlignLeading, Qt::AlignLeading, Qt::AlignLeading};
    // Three leading columns plus these six give nine alignments, matching the nine weights; the
    // money columns line up at the trailing edge.
    for (int i = 0; i < 6; ++i)
        payrollAligns << Qt::AlignTrailing;
    pager.add(kit.tableHeaderWithFlex({QStringLiteral("#"), words(QStringLiteral("Staff Name")), words(QStringLiteral("Type")),
                                       words(QStringLiteral("Base")), words(QStringLiteral("Deduct")), words(QStringLiteral("Bonus")),
                                       words(QStringLiteral("Net Pay")), words(QStringLiteral("Paid/Adv")),
                                       words(QStringLiteral("Balance Due"))},
                                      payrollWeights, width, payrollAligns));
    for (int i = 0; i < content.rows.size(); ++i) {
        const StaffPayrollRow& row = content.rows[i];
        const StaffMonthlySummary& s = row.summary;
        // The middle figures go without the currency symbol and only the balance carries it. The
        // deduction is printed as the calculator gives it, with no minus sign added: its column
        // title tells how to read it.
        pager.add(kit.tableRowWithFlex({QString::number(i + 1), row.staff.name, words(s.salaryType), figure(s.baseSalary),
                                        figure(s.absenceDeduction), figure(s.bonus), figure(s.netPayable),
                                        figure(s.advances + s.salaryPaid), amount(s.balance)},
                                       payrollWeights, width, i % 2 == 1, payrollAligns));
    }
    pager.addEndStamp(ReportEndStampOptions{.label = words(kPayrollSheetLabel)});
    return pager.finish();
}

// The input is taken by value so that it stays alive in the coroutine while the logo is awaited.
QCoro::Task<ReportDocument> buildMonthlyAttendancePayrollPdfDoc(StaffMonthlyPayrollInput in)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    // The language is read here, on the interface's thread; the worker is given it.
    const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    ReportHeaderInfo header;
    header.title = translate(locale, QStringLiteral("Staff Attendance & Payroll - %1")).arg(payrollPeriodLabel(in.year, in.month));
    // Used for both ends of the period, the last day being its count of days: for May 2025 the
    // header runs from 1 May to 31 May, each at local midnight.
    const QDate first(in.year, in.month, 1);
    header.start = QDateTime(first, QTime(0, 0));
    header.end = QDateTime(QDate(in.year, in.month, first.daysInMonth()), QTime(0, 0));
    header.businessName = in.businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    ReportKit kit(reportTheme());
    // The input is given away here, after its year, month and business name have been read for the
    // header. The worker then owns all it needs, the language included.
    auto work = [kit = std::move(kit), header = std::move(header), in = std::move(in), locale] {
        return layOutStaffMonthlyPayroll(kit, header, in, locale);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

QString staffMonthlyPayrollFileName(int year, int month)
{
    // Only the month key varies, so building the same month again gives the same name.
    return QStringLiteral("Staff_Attendance_Payroll_") + StaffPayrollCalculator::formatMonthKey(year, month) + QStringLiteral(".pdf");
}

QString staffMonthlyPayrollTitle(int year, int month)
{
    // Takes no locale, unlike the words on the sheet, and shows the month as its key rather than
    // by name.
    return translate(QStringLiteral("Staff Payroll - %1")).arg(StaffPayrollCalculator::formatMonthKey(year, month));
}

} // namespace tv
