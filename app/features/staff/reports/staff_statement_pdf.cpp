/*
 * Gathers one member's month from marks and payments and prints it as a card, summary tiles, a
 * payment history and a day-by-day register. The work has two steps: a plain content value is
 * filled first, with the period, the month's payments, the calculated summary and one entry per
 * day, and the layout then reads only that value. Both steps run inside one background job. The
 * coroutine prepares beforehand what the job must not fetch itself: the logo, the language and the
 * header texts.
 */
#include "staff_statement_pdf.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "features/staff/reports/staff_report_amounts.h"
#include "features/staff/models/staff_payment_day.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace tv {

namespace {

// Dates are written with English month and day names even when the words around them are
// translated.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The names the calendar gives the marks; the report is built where the widgets' look is not linked.
QString statusLabel(const std::optional<QString>& status)
{
    // Comparing an empty optional with a text is simply false, so a day without a mark passes all
    // four tests and ends at the last return.
    if (status == QLatin1String("present"))
        return QStringLiteral("Present");
    if (status == QLatin1String("absent"))
        return QStringLiteral("Absent");
    if (status == QLatin1String("half"))
        return QStringLiteral("Half Day");
    if (status == QLatin1String("leave"))
        return QStringLiteral("Paid Leave");
    // Reached for a missing mark and also for a code that none of the tests above knows.
    return QStringLiteral("Unmarked");
}

// Data written left to right (a CNIC, an amount) keeps its order inside an Urdu sentence.
QString isolated(const QString& text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. They must stay a pair, or the
    // direction would carry on into the rest of the sentence.
    return QChar(0x2066) + text + QChar(0x2069);
}

QString footerLabel(const AppLocale& l, const StaffModel& staff)
{
    // Used for the page footer and for the end stamp, so both name the member in the same words.
    return translate(l, QStringLiteral("Powered by: Talvoro · Individual Staff Statement (%1)")).arg(staff.name);
}

// The member's card: name, what they do and their phone, the CNIC when known; the rate and the
// period on the other side.
ReportBlock staffCard(const ReportKit& kit, const QString& symbol, const StaffStatementContent& c, const AppLocale& l, qreal width)
{
    constexpr qreal pad = 12;
    // The left column takes 58% of the inner width and the right 40%, leaving 2% between them. At
    // a width of 500 the inner width is 476, the columns are about 276 and 190, and some 10 remain
    // free.
    const qreal inner = width - 2 * pad;
    const StaffModel& s = c.staff;
    // A designation of blanks only gives way to the role.
    const QString what = s.designation && !s.designation->trimmed().isEmpty() ? *s.designation : s.role;
    QList<ReportBlock> left{kit.text(s.name, ReportFontRole::bold, 13, kPdfDark, inner * 0.58)};
    left.append(kit.text(what + QStringLiteral("  ·  ") + s.phoneNumber, ReportFontRole::regular, 9, kPdfGrey, inner * 0.58));
    if (s.cnicNumber && !s.cnicNumber->trimmed().isEmpty())
        left.append(kit.text(translate(l, QStringLiteral("CNIC: %1")).arg(isolated(*s.cnicNumber)), ReportFontRole::regular, 8.5, kPdfGrey, inner * 0.58));
    // Both values go into one arg call, which fills the placeholders in a single pass: a percent
    // sign inside the first value cannot be taken for a placeholder of the second.
    const QString rate = translate(l, QStringLiteral("Rate: %1 / %2"))
                             .arg(isolated(staffStatementAmount(symbol, c.summary.baseSalary)), translate(l, c.summary.salaryType));
    const QString period = translate(l, QStringLiteral("Period: %1")).arg(kEnglish.toString(c.periodStart, QStringLiteral("MMMM yyyy")));
    const QList<ReportBlock> right{kit.text(rate, ReportFontRole::bold, 10, kPdfPrimary, inner * 0.4),
                                   kit.text(period, ReportFontRole::regular, 9, kPdfGrey, inner * 0.4)};

    ReportBlock card;
    // The two columns are stacked independently, each with its own running height that starts
    // below the padding.
    qreal leftY = pad;
    for (int i = 0; i < left.size(); ++i) {
        card.place(left[i], QPointF(pad, leftY));
        // Only the name, the first block, gets two extra units of space beneath it.
        leftY += left[i].size.height() + (i == 0 ? 2 : 0);
    }
    qreal rightY = pad;
    for (const ReportBlock& b : right) {
        // Each block is set back by its own width, so its right edge meets the padding.
        card.place(b, QPointF(width - pad - b.size.width(), rightY));
        rightY += b.size.height();
    }
    // The taller column decides: a left column ending at 52 and a right one at 36 give a card 64
    // high with the padding of 12.
    const qreal height = std::max(leftY, rightY) + pad;
    // The background can be made only now that the height is known, and it is put in front of the
    // items so that it lies beneath the texts instead of covering them.
    card.items.prepend(ReportRect{QRectF(0, 0, width, height), kPdfShade, Qt::transparent, 0, 6});
    card.size = QSizeF(width, height);
    return card;
}

ReportBlock gap(qreal height)
{
    // The width is zero because only the height matters for spacing between blocks.
    return ReportBlock{QSizeF(0, height), {}};
}

} // namespace

StaffStatementContent staffStatementContent(const QHash<QString, QString>& attendance, int month, const StaffModel& staff,
                                            const QList<StaffPaymentModel>& payments, int year)
{
    StaffStatementContent c;
    c.staff = staff;
    c.periodStart = QDate(year, month, 1);
    // One month ahead and one day back gives the last day whatever the month's length: 1 February
    // 2025 becomes 1 March, then 28 February.
    c.periodEnd = c.periodStart.addMonths(1).addDays(-1);
    const QString monthKey = StaffPayrollCalculator::formatMonthKey(year, month);
    // Payments are chosen by their stored month key, not by their date: one paid on 2 June for
    // "2025-05" belongs to May. The member is not compared here, so the caller must pass this
    // member's payments only, or others would appear in the history.
    for (const StaffPaymentModel& p : payments)
        if (p.monthKey == monthKey)
            c.monthPayments.append(p);
    c.summary = StaffPayrollCalculator::calculateMonthlySummary(staff, year, month, attendance, c.monthPayments);
    // If the summary reports no days, the calendar's count is used, so the register still lists
    // the full month.
    const int days = c.summary.daysInMonth > 0 ? c.summary.daysInMonth : c.periodStart.daysInMonth();
    for (int d = 1; d <= days; ++d) {
        const QDate date(year, month, d);
        const QString key = StaffPayrollCalculator::formatDateKey(date);
        // A day without a mark is passed on as an empty optional, not as an empty text, and still
        // gets its line in the register.
        const std::optional<QString> code = attendance.contains(key) ? std::optional<QString>(attendance.value(key)) : std::nullopt;
        c.days.append({date, statusLabel(StaffPayrollCalculator::normalizeStatus(code))});
    }
    return c;
}

QString staffStatementAmount(const QString& currencySymbol, Money amount)
{
    // Goes through the shared helper so that amounts are rounded as on the month's payroll sheet.
    return staffReportAmount(currencySymbol, amount);
}

// Reads only the finished content and calculates no pay of its own. Sections appear on paper in
// the order they are added, so finish has to remain the last call.
ReportDocument layOutStaffStatement(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                    const StaffStatementContent& c, const AppLocale& l)
{
    const auto words = [&l](const QString& text) { return translate(l, text); };
    const auto amount = [&currencySymbol](Money value) { return staffStatementAmount(currencySymbol, value); };
    ReportPageSetup setup;
    // Has to be set before the pager is created from this setup.
    setup.footerLabel = footerLabel(l, c.staff);
    ReportPager pager(kit, header, setup);
    const qreal width = pager.bodyWidth();
    const StaffMonthlySummary& s = c.summary;
    const QString periodLabel = kEnglish.toString(c.periodStart, QStringLiteral("MMMM yyyy"));

    pager.add(staffCard(kit, currencySymbol, c, l, width));
    pager.add(gap(10));
    pager.addSummary({
        {words(QStringLiteral("Present / Half / Leave")), QStringLiteral("%1 / %2 / %3").arg(s.presentDays).arg(s.halfDays).arg(s.leaveDays)},
        {words(QStringLiteral("Absent / Unmarked")), QStringLiteral("%1 / %2").arg(s.absentDays).arg(s.unmarkedDays)},
        {words(QStringLiteral("Earned Base")), amount(s.earnedSalary)},
        {words(QStringLiteral("Bonus (+)")), amount(s.bonus)},
        {words(QStringLiteral("Paid & Advance (-)")), amount(s.advances + s.salaryPaid)},
        // The absence cut and the fines have no tile: they are inside the balance.
        {words(QStringLiteral("Balance Due")), amount(s.balance)},
    });
    pager.add(gap(14));
    // The count is that of the month's payments, the same list the table below walks through, so
    // heading and rows agree.
    pager.add(kit.text(words(QStringLiteral("PAYMENT & ADVANCE HISTORY (%1 Entries)")).arg(c.monthPayments.size()), ReportFontRole::bold, 10,
                       kPdfPrimary, width));
    pager.add(gap(6));
    // An empty month gets a sentence in place of a table that would have a header and no rows.
    if (c.monthPayments.isEmpty()) {
        pager.add(kit.text(words(QStringLiteral("No salary, advance, or bonus entries recorded in %1.")).arg(periodLabel), ReportFontRole::regular,
                           9, kPdfGrey, width));
    } else {
        // Five columns, with the widest share for the notes. Weights and alignments are shared by
        // header and rows, so a change in the columns touches all four lists.
        const QList<int> weights{2, 2, 2, 4, 2};
        const QList<Qt::Alignment> aligns{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
        pager.add(kit.tableHeaderWithFlex({words(QStringLiteral("Date")), words(QStringLiteral("Type")), words(QStringLiteral("Method")),
                                           words(QStringLiteral("Notes")), words(QStringLiteral("Amount (%1)")).arg(currencySymbol)},
                                          weights, width, aligns));
        for (int i = 0; i < c.monthPayments.size(); ++i) {
            const StaffPaymentModel& p = c.monthPayments[i];
            // The amount is printed as stored, without a sign for its direction; the type beside
            // it tells an advance from a bonus. Blank notes become "-" so the cell does not look
            // forgotten.
            pager.add(kit.tableRowWithFlex({kEnglish.toString(staffPaymentDay(p), QStringLiteral("dd MMM yy")), words(p.typeLabel()),
                                            words(p.paymentMethod), p.notes.trimmed().isEmpty() ? QStringLiteral("-") : p.notes,
                                            amount(p.amount)},
                                           weights, width, i % 2 == 1, aligns));
        }
    }
    pager.add(gap(16));
    pager.add(kit.text(words(QStringLiteral("DAILY ATTENDANCE REGISTER (%1)")).arg(periodLabel), ReportFontRole::bold, 10, kPdfPrimary, width));
    pager.add(gap(6));
    // Three columns for date, weekday and status. No alignments are passed here, so header and
    // rows both use the kit's default.
    const QList<int> weights{3, 3, 2};
    pager.add(kit.tableHeaderWithFlex({words(QStringLiteral("Date")), words(QStringLiteral("Day")), words(QStringLiteral("Status"))}, weights,
                                      width));
    for (int i = 0; i < c.days.size(); ++i) {
        const StaffStatementDay& day = c.days[i];
        // The date and weekday stay English, as in "01 May 2025" and "Thursday", while the status
        // goes through the translation.
        pager.add(kit.tableRowWithFlex({kEnglish.toString(day.date, QStringLiteral("dd MMM yyyy")), kEnglish.toString(day.date, QStringLiteral("dddd")),
                                        words(day.statusLabel)},
                                       weights, width, i % 2 == 1));
    }
    pager.addEndStamp(ReportEndStampOptions{.label = footerLabel(l, c.staff)});
    return pager.finish();
}

// All arguments are values: the coroutine keeps them while it waits, and the caller's own objects
// may be gone by then.
QCoro::Task<ReportDocument> buildStaffIndividualReportPdfDoc(QString businessName, QString currencySymbol,
                                                             QHash<QString, QString> attendance, int month, StaffModel staff,
                                                             QList<StaffPaymentModel> payments, int year)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    // Read before the job starts, because the worker is handed a copy and does not ask the app for
    // its language. Without a running app context the default locale is used.
    const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    ReportHeaderInfo header;
    // The member's name is needed here, before the model is moved into the job below.
    header.title = translate(locale, QStringLiteral("Staff Statement: %1")).arg(staff.name);
    header.start = QDateTime(QDate(year, month, 1), QTime(0, 0));
    header.end = QDateTime(QDate(year, month, 1).addMonths(1).addDays(-1), QTime(0, 0));
    header.businessName = businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    // The job owns its data through these captures; after this line the moved parameters are no
    // longer to be read.
    auto work = [kit = ReportKit(reportTheme()), header = std::move(header), locale, currencySymbol = std::move(currencySymbol),
                 attendance = std::move(attendance), month, staff = std::move(staff), payments = std::move(payments), year] {
        // The content is worked out inside the job too, so neither the calculation nor the layout
        // holds up the calling thread.
        const StaffStatementContent content = staffStatementContent(attendance, month, staff, payments, year);
        return layOutStaffStatement(kit, header, currencySymbol, content, locale);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

QString staffStatementFileName(const StaffModel& staff, const QString& monthKey)
{
    // The name is typed by the owner: only letters and digits of it reach the file name.
    return QStringLiteral("Staff_") + safeFileNamePart(staff.name) + u'_' + monthKey + QStringLiteral(".pdf");
}

QString staffStatementTitle(const StaffModel& staff)
{
    // Translated first and filled in afterwards, so the lookup uses one fixed text for every
    // member.
    return translate(QStringLiteral("%1 - Statement")).arg(staff.name);
}

} // namespace tv
