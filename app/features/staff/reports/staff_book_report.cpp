/*
 * Picks the members of a staff register, turns each into a row of text and lays the rows out as a
 * table with a closing summary. The selection, the row texts and the layout are free functions
 * without shared state, so they can be called one by one. The coroutine at the end ties them
 * together: it selects the members, waits for the logo, fills in the page header and hands the
 * layout to a background worker that owns its own copies of the data.
 */
#include "staff_book_report.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"

namespace tv::staff_book_report {

std::optional<QDate> staffDate(const StaffModel& staff)
{
    // A joining date that is set but invalid is passed over, so the creation time is tried next.
    if (staff.joiningDate && staff.joiningDate->isValid())
        return staff.joiningDate;
    // The stored instant is moved to local time before its day is taken: at UTC+5, a row made at
    // 20:00 UTC on 3 May counts from 4 May.
    if (staff.createdAt.isValid())
        return staff.createdAt.toLocalTime().date();
    return std::nullopt;
}

QList<StaffModel> keptStaff(const QList<StaffModel>& staff, const ReportDateRange& range)
{
    // The end's own calendar day: somebody who joins that day is on the register.
    const QDate last = range.end.date();
    QList<StaffModel> kept;
    for (const StaffModel& member : staff) {
        const std::optional<QDate> day = staffDate(member);
        if (!day || *day <= last)
            kept.append(member);
    }
    return kept;
}

Money totalPayroll(const QList<StaffModel>& kept)
{
    // The sum runs in whole paisas and is cut only when printed: two salaries of 100.50 print as
    // 100 each, yet the total reads 201. A member without a salary adds nothing.
    Money total;
    for (const StaffModel& member : kept)
        total += member.salary.value_or(Money());
    return total;
}

QString moneyText(const QString& currencySymbol, Money amount)
{
    // Integer division cuts toward zero: 15000.75 prints as 15000, -40.5 as -40.
    return currencySymbol + u' ' + QString::number(amount.paisas() / 100);
}

// The order of the cells must match the titles and the column weights in layOut; a new column has
// to be added in all three places.
QStringList rowCells(int position, const QString& currencySymbol, const StaffModel& staff)
{
    const std::optional<QDate> day = staffDate(staff);
    return {QString::number(position),
            staff.name,
            staff.phoneNumber,
            // A designation typed empty stays empty: only a missing one falls back to the role.
            staff.designation.value_or(staff.role),
            staff.salaryType,
            moneyText(currencySymbol, staff.salary.value_or(Money())),
            day ? formatReportDate(*day) : QStringLiteral("-")};
}

ReportDocument layOut(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                      const ReportDateRange& range, const QList<StaffModel>& kept)
{
    ReportPager pager(kit, header);
    const QStringList titles{QStringLiteral("#"),           QStringLiteral("Staff Name"),
                             QStringLiteral("Phone"),       QStringLiteral("Role / Desig"),
                             QStringLiteral("Salary Type"), QStringLiteral("Salary (") + currencySymbol + u')',
                             QStringLiteral("Joined Date")};
    QList<QStringList> rows;
    rows.reserve(kept.size());
    for (int i = 0; i < kept.size(); ++i)
        rows.append(rowCells(i + 1, currencySymbol, kept[i]));
    pager.addTable(titles, rows, {1, 3, 2, 2, 2, 2, 2});
    const QString period = formatReportDate(range.start.toLocalTime().date()) + QStringLiteral(" to ") +
                           formatReportDate(range.end.toLocalTime().date());
    // The head count and the payroll both come from the kept list, so they agree with the rows
    // printed above them.
    pager.addSummary({{QStringLiteral("Total Staff"), QString::number(kept.size())},
                      {QStringLiteral("Total Monthly Payroll"), moneyText(currencySymbol, totalPayroll(kept))},
                      {QStringLiteral("Report Period"), period}});
    pager.addEndStamp();
    return pager.finish();
}

} // namespace tv::staff_book_report

namespace tv {

// The arguments are taken by value because the coroutine outlives the call: references could
// dangle once it is suspended at the first co_await.
QCoro::Task<ReportDocument> buildStaffBookPdfDoc(QString businessName, QString currencySymbol, ReportDateRange range,
                                                 QList<StaffModel> staff)
{
    // The register is chosen before the first wait: the list as it was handed over.
    QList<StaffModel> kept = staff_book_report::keptStaff(staff, range);
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    ReportHeaderInfo header;
    header.title = staff_book_report::kTitle;
    header.start = range.start;
    header.end = range.end;
    header.businessName = businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    // The worker gets everything it reads by move or copy, so nothing on this frame is shared
    // between threads. The moved values must not be read after this line.
    auto work = [kit = ReportKit(reportTheme()), header = std::move(header), symbol = std::move(currencySymbol), range,
                 kept = std::move(kept)] { return staff_book_report::layOut(kit, header, symbol, range, kept); };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
