/*
 * Builds the cash book report in two steps: cashBookContent picks the period's entries and sums
 * them, then layOutCashBook turns the rows and totals into pages. buildCashBookPdfDoc prepares the
 * logo, header and theme first and then runs both steps in one background job that owns its data.
 * Money stays exact through the sums and is cut to whole units only when a cell's text is made.
 */
#include "cash_book_report.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "features/cash_counter/services/comma_placement.h"

namespace tv {

namespace {

// Lets cashBookDetails see that a note only repeats the party's name, whatever its capitals.
bool cashBookSameWords(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString cashBookAmount(const QString& currencySymbol, Money amount)
{
    // Integer division cuts toward zero, so -40.90 prints as -40 and -0.50 as 0.
    return currencySymbol + u' ' + QString::number(amount.paisas() / 100);
}

QString cashBookExactAmount(const QString& currencySymbol, Money amount)
{
    return currencySymbol + u' ' + formatWithComma(amount, CommaPlacement::international);
}

QString cashBookDate(const QDateTime& when)
{
    // Made local before the midnight test below: at UTC+5 a day's midnight is 19:00 UTC, which
    // would otherwise print as a time.
    const QDateTime local = when.isValid() ? when.toLocalTime() : Clock::instance().now();
    // A row that keeps only its day is stored at midnight; its time is not known, so none is
    // printed rather than "12:00 AM".
    if (local.time() == QTime(0, 0))
        return formatReportDate(local.date());
    return formatReportDateTime(local);
}

QString cashBookDetails(const CashEntryModel& entry)
{
    std::optional<QString> notes = entry.description;
    // An empty description counts as a missing one, so the category can stand in, and "-" after
    // it.
    if (!notes || notes->isEmpty())
        notes = entry.category && !entry.category->isEmpty() ? entry.category : std::optional<QString>(QStringLiteral("-"));
    const QString words = PartyLinkHelper::cleanUserNotes(notes);
    // Parsed from the raw notes, not from the cleaned words, because the party is read from the
    // tags stored behind the user's note.
    const std::optional<LinkedPartyInfo> party = PartyLinkHelper::parsePartyFromNotes(notes);
    if (!party)
        return words.isEmpty() ? QStringLiteral("-") : words;
    QString text = party->typeLabel() + QStringLiteral(": ") + party->name;
    // The brackets appear only when the words add something: for the party Ali, the note "ali"
    // leaves "Customer: Ali".
    if (!words.isEmpty() && words != QLatin1String("-") && !cashBookSameWords(words, party->name))
        text += QStringLiteral(" (") + words + u')';
    return text;
}

CashBookContent cashBookContent(const QList<CashEntryModel>& entries, const ReportDateRange& range)
{
    // Range and entries are both compared as local days, so an entry at 23:59 on the last day is
    // kept even when the range ends earlier that day.
    const QDate first = range.start.toLocalTime().date();
    const QDate last = range.end.toLocalTime().date();
    CashBookContent content;
    for (const CashEntryModel& entry : entries) {
        // An entry without a usable date stays in, printed with the time of printing.
        if (entry.entryDate.isValid()) {
            const QDate day = entry.entryDate.toLocalTime().date();
            if (day < first || day > last)
                continue;
        }
        CashBookRow row;
        row.date = entry.entryDate;
        row.cashIn = entry.isCashIn();
        // The amount carries no sign, so both totals grow upward and the net is worked out later
        // as in less out.
        row.amount = entry.amount;
        row.details = cashBookDetails(entry);
        (row.cashIn ? content.totalIn : content.totalOut) += entry.amount;
        content.rows.append(std::move(row));
    }
    return content;
}

ReportDocument layOutCashBook(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                              const CashBookContent& content)
{
    ReportPager pager(kit, header);
    // One width serves the heading and all the rows, which keeps their columns in line; each row
    // also gives five cells in the heading's order.
    const qreal width = pager.bodyWidth();
    pager.add(kit.tableHeader({QStringLiteral("#"), QStringLiteral("Date & Time"), QStringLiteral("Type"),
                               QStringLiteral("Notes / Category"),
                               QStringLiteral("Amount (") + currencySymbol + u')'},
                              width));
    const int total = int(content.rows.size());
    // An empty period still gets a table row, and the summary after it shows zero totals.
    if (total == 0)
        pager.add(kit.tableRow({QStringLiteral("-"), kNoCashBookRows, {}, {}, {}}, width));
    const QString in = QStringLiteral("Cash In");
    const QString out = QStringLiteral("Cash Out");
    for (int i = 0; i < total; ++i) {
        const CashBookRow& row = content.rows[i];
        pager.add(kit.tableRow({QString::number(i + 1), cashBookDate(row.date), row.cashIn ? in : out, row.details,
                                cashBookAmount(currencySymbol, row.amount)},
                               width, i % 2 == 1));
    }
    // Each figure is cut from its exact sum, so it can differ from adding up the printed rows: two
    // entries of 0.50 print as 0 each, but their total prints as 1.
    pager.addSummary({{QStringLiteral("Total Cash In"), cashBookAmount(currencySymbol, content.totalIn)},
                      {QStringLiteral("Total Cash Out"), cashBookAmount(currencySymbol, content.totalOut)},
                      {QStringLiteral("Net Balance"), cashBookAmount(currencySymbol, content.totalIn - content.totalOut)},
                      {QStringLiteral("Total Entries"), QString::number(total)}});
    pager.addEndStamp();
    return pager.finish();
}

// The arguments are taken by value because the coroutine pauses at its awaits, when references to
// the caller's objects might no longer hold.
QCoro::Task<ReportDocument> buildCashBookPdfDoc(QString businessName, ReportDateRange range, QList<CashEntryModel> entries,
                                                QString currencySymbol)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    ReportHeaderInfo header;
    header.title = kCashBookTitle;
    header.start = range.start;
    header.end = range.end;
    header.businessName = businessName;
    // Without a stored logo the header's logo stays unset and the report is built all the same.
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    // The theme is taken here: the worker only reads the faces it names.
    ReportKit kit(reportTheme());
    // The job takes the kit, header, symbol and entries by move, so they must not be used below
    // this point; the range is small and copied.
    auto work = [kit = std::move(kit), header = std::move(header), currencySymbol = std::move(currencySymbol), range,
                 entries = std::move(entries)] {
        const CashBookContent content = cashBookContent(entries, range);
        return layOutCashBook(kit, header, currencySymbol, content);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

// The name is made from the two days alone, so reports of different businesses for the same period
// get the same name.
QString cashBookFileName(const ReportDateRange& range)
{
    return safePdfFileName(QStringLiteral("CashBook_") + ReportDateRange::formatDay(range.start) + u'_'
                           + ReportDateRange::formatDay(range.end) + QStringLiteral(".pdf"));
}

} // namespace tv
