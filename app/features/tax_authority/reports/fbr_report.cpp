/*
 * Lays out the tax audit report of a list of sales bills as a paged document. buildFbrReportPdfDoc
 * fetches the logo, gathers the texts into a Content and hands the layout to a background thread;
 * layOut then builds the page head, the summary tiles, one table row per bill and the closing
 * note, and gives them to the pager from top to bottom. The money and status rules sit in small
 * functions that the totals and the table share, so both judge a bill in the same way. Amounts
 * stay exact until wholeAmount turns them into text.
 */
#include "fbr_report.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"

#include <algorithm>

namespace tv::fbr_report {

namespace {

// Serves both the page head, which draws its own margin, and the body inset set in layOut; the two
// must stay equal for the head, tiles and table to line up.
constexpr qreal kFbrMargin = 30;
const QColor kFbrLine{0xE0, 0xE0, 0xE0};
const QColor kFbrNoteFill{0xF5, 0xF5, 0xF5};
const QString kFbrNote = QStringLiteral(
    "Statutory Note: Digital invoices marked with IRN are verified and registered with the Federal Board of Revenue (FBR) "
    "POS Central Invoicing System. Customers and auditors can verify any transaction via the FBR's official verification app.");

// Takes the page size of a default ReportPageSetup. layOut leaves that size alone; a report that
// changed it there would need the change here too.
qreal fbrBodyWidth()
{
    return ReportPageSetup{}.pageSize.width() - 2 * kFbrMargin;
}

// Draws nothing and has no width; only its height counts, as space between two blocks in the
// pager.
ReportBlock fbrGap(qreal height)
{
    ReportBlock gap;
    gap.size = QSizeF(0, height);
    return gap;
}

QString fbrOrNa(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("N/A") : value;
}

QString fbrSymbolled(const QString& symbol, Money amount)
{
    return symbol + u' ' + wholeAmount(amount);
}

// One figure of the row under the letterhead: its label above its value in a light outline.
ReportBlock fbrSummaryTile(const ReportKit& kit, const QString& label, const QString& value, qreal width, qreal height)
{
    // The 20 is the padding of 10 at either side. The floor of 1 keeps the text width positive
    // when a tile gets very narrow.
    const qreal inner = std::max<qreal>(1, width - 20);
    const ReportBlock l = kit.text(label, ReportFontRole::regular, 8, kPdfGrey, inner);
    const ReportBlock v = kit.text(value, ReportFontRole::bold, 14, kPdfDark, inner);
    ReportBlock tile;
    tile.add(ReportRect{QRectF(0, 0, width, height), Qt::transparent, kFbrLine, 1, 6});
    tile.place(l, QPointF(10, 10));
    tile.place(v, QPointF(10, 10 + l.size.height() + 4));
    tile.size = QSizeF(width, height);
    return tile;
}

// Works in two passes: the first measures every item to find the common height, the second draws
// the tiles with it. The number of items is a divisor, so the list must not be empty; layOut
// passes five.
ReportBlock fbrSummaryRow(const ReportKit& kit, const QList<ReportSummaryItem>& items, qreal width)
{
    // The gaps of 8 lie only between tiles. With five items and a width of 540 each tile gets (540
    // - 32) / 5 = 101.6, and the next one starts 109.6 further right.
    const qreal tileWidth = (width - 8 * (items.size() - 1)) / items.size();
    qreal height = 0;
    // Every tile as tall as the tallest, so a label that wraps does not break the row.
    for (const ReportSummaryItem& item : items) {
        const qreal inner = std::max<qreal>(1, tileWidth - 20);
        // Must measure with the same fonts, sizes and paddings as fbrSummaryTile draws, or a value
        // would run over the outline. A label 10 high above a value 17 high gives 10 + 10 + 4 + 17
        // + 10 = 51.
        height = std::max(height, 10 + kit.text(item.label, ReportFontRole::regular, 8, kPdfGrey, inner).size.height() + 4 +
                                      kit.text(item.value, ReportFontRole::bold, 14, kPdfDark, inner).size.height() + 10);
    }
    ReportBlock row;
    for (int i = 0; i < items.size(); ++i)
        row.place(fbrSummaryTile(kit, items[i].label, items[i].value, tileWidth, height), QPointF(i * (tileWidth + 8), 0));
    row.size = QSizeF(width, height);
    return row;
}

// The letterhead of every page, in page points with the margin: brand, authority and business
// with its numbers at the left, the report's name, period and day at the right, then the band.
ReportBlock fbrPageHead(const ReportKit& kit, const Content& c)
{
    const qreal width = fbrBodyWidth();
    const QString period = formatReportDate(c.start.toLocalTime().date()) + QStringLiteral(" - ") +
                           formatReportDate(c.end.toLocalTime().date());
    const QStringList rightLines{QStringLiteral("DIGITAL TAX AUDIT REPORT"), QStringLiteral("Period: ") + period,
                                 QStringLiteral("Generated: ") + formatReportDate(c.today)};
    // The right column is as wide as its widest line, at most half the body. It is measured before
    // anything is placed because right alignment needs the final width, and the fonts and sizes
    // here must match those used for the lines below.
    qreal rightWidth = 0;
    for (int i = 0; i < rightLines.size(); ++i)
        rightWidth = std::max(rightWidth, kit.text(rightLines[i], i == 0 ? ReportFontRole::bold : ReportFontRole::regular, i == 0 ? 9 : 8.5,
                                                   kPdfGrey, width / 2).size.width());
    ReportColumn right(rightWidth);
    right.add(kit.alignedText(rightLines[0], ReportFontRole::bold, 9, kAccent, rightWidth, Qt::AlignRight));
    right.add(kit.alignedText(rightLines[1], ReportFontRole::regular, 8.5, kPdfGrey, rightWidth, Qt::AlignRight));
    right.add(kit.alignedText(rightLines[2], ReportFontRole::regular, 8.5, kPdfGrey, rightWidth, Qt::AlignRight));
    const ReportBlock rightBlock = right.done();

    const ReportBlock brand = kit.brandLogoRow(c.logo, c.businessName, std::nullopt, 30);
    // The titles get what the brand and the right column leave over, less gaps of 10 and 8. A body
    // of 540 with a brand of 30 and a right column of 150 leaves 342; the floor of 60 keeps some
    // room when the other two are wide.
    const qreal titlesWidth = std::max<qreal>(60, width - brand.size.width() - 10 - rightWidth - 8);
    ReportColumn titles(titlesWidth);
    titles.add(kit.text(QStringLiteral("FEDERAL BOARD OF REVENUE (FBR)"), ReportFontRole::bold, 16, kAccent, titlesWidth));
    titles.add(kit.text(c.businessName, ReportFontRole::bold, 12, kPdfDark, titlesWidth), 2);
    const QString numbers = registrationLine(c.registration);
    // Without any registration number the line is left out, so the titles take up no empty row.
    if (!numbers.isEmpty())
        titles.add(kit.text(numbers, ReportFontRole::regular, 9, kPdfGrey, titlesWidth));
    const ReportBlock titlesBlock = titles.done();

    const qreal top = kFbrMargin;
    // The tallest of the three parts sets the row's height, and each part is centred in it.
    const qreal rowHeight = std::max({brand.size.height(), titlesBlock.size.height(), rightBlock.size.height()});
    ReportBlock head;
    head.place(brand, QPointF(kFbrMargin, top + (rowHeight - brand.size.height()) / 2));
    head.place(titlesBlock, QPointF(kFbrMargin + brand.size.width() + 10, top + (rowHeight - titlesBlock.size.height()) / 2));
    head.place(rightBlock, QPointF(kFbrMargin + width - rightWidth, top + (rowHeight - rightBlock.size.height()) / 2));

    // The band across the body: the legal basis at the left, what the record is at the right.
    const qreal bandTop = top + rowHeight + 10;
    const ReportBlock status = kit.text(QStringLiteral("STATUTORY COMPLIANCE RECORD"), ReportFontRole::regular, 9, Qt::white, width / 2);
    // The status text is measured first, as the legal basis wraps in what remains: the body less
    // 14 of padding at both ends, the status and a gap of 8.
    const ReportBlock basis = kit.text(QStringLiteral("FBR DIGITAL INVOICE SYSTEM (SECTION 40C & SRO 1006(I)/2021)"), ReportFontRole::bold, 10,
                                       Qt::white, std::max<qreal>(60, width - 28 - status.size.width() - 8));
    const qreal bandInner = std::max(basis.size.height(), status.size.height());
    const qreal bandHeight = 8 + bandInner + 8;
    head.add(ReportRect{QRectF(kFbrMargin, bandTop, width, bandHeight), kAccent});
    head.place(basis, QPointF(kFbrMargin + 14, bandTop + 8 + (bandInner - basis.size.height()) / 2));
    head.place(status, QPointF(kFbrMargin + width - 14 - status.size.width(), bandTop + 8 + (bandInner - status.size.height()) / 2));
    // The size covers the full page width and the top margin, since the blocks above were placed
    // in page points; the last 14 keep the body off the band.
    head.size = QSizeF(ReportPageSetup{}.pageSize.width(), bandTop + bandHeight + 14);
    return head;
}

// The audit table's columns: the IRN takes the most room, the three amounts sit right.
const QList<int> kFbrAuditWeights{2, 2, 2, 3, 2, 2, 2, 2};
// Index of the first amount column, counted from 0: 5, 6 and 7 are taxable value, tax and total.
// It must move along with the column order in auditCells.
constexpr int kFbrFirstAmount = 5;

// The heading and the bill rows both come from here with the same weights and body width, which
// keeps their columns in line. Eight texts are expected, one for each weight.
ReportBlock fbrAuditRow(const ReportKit& kit, const QStringList& texts, bool head)
{
    const QList<qreal> widths = ReportKit::cellWidths(int(texts.size()), kFbrAuditWeights, fbrBodyWidth());
    QList<ReportCell> cells;
    for (int i = 0; i < texts.size(); ++i)
        cells.append({texts[i], head ? ReportFontRole::bold : ReportFontRole::regular, i >= kFbrFirstAmount ? Qt::AlignRight : Qt::AlignLeft});
    ReportGridStyle style;
    style.points = head ? 8.5 : 8;
    style.fill = head ? kAccent : QColor(Qt::white);
    style.color = head ? QColor(Qt::white) : QColor(Qt::black);
    style.border = kFbrLine;
    style.padX = 6;
    style.padY = 5;
    return kit.gridRow(cells, widths, style);
}

ReportBlock fbrNoteBox(const ReportKit& kit, qreal width)
{
    // The words wrap 10 inside either edge, and the box grows with them: its height is that of the
    // wrapped text plus 20.
    const ReportBlock words = kit.text(kFbrNote, ReportFontRole::regular, 8, kPdfGrey, width - 20);
    ReportBlock box;
    box.add(ReportRect{QRectF(0, 0, width, words.size.height() + 20), kFbrNoteFill, kFbrLine, 1, 6});
    box.place(words, QPointF(10, 10));
    box.size = QSizeF(width, words.size.height() + 20);
    return box;
}

} // namespace

// With a total of 1230, a tax of 180 and other charges of 50, the taxable value is 1000.
Money taxableValue(const InvoiceModel& bill)
{
    // The tax was charged on the value after the discount: adding the discount back would
    // overstate it. Charges the bill carries on top are not part of what was taxed either.
    return bill.totalAmount - bill.taxAmount - bill.otherCharges;
}

QString statusOf(const InvoiceModel& bill)
{
    // A missing answer and one made of spaces both come out empty, which auditCells treats as no
    // answer.
    return bill.fbrStatus.value_or(QString()).trimmed();
}

bool acceptedByAuthority(const InvoiceModel& bill)
{
    // Only the authority's own answer counts: a rejected or queued bill, or one it never saw,
    // is no accepted invoice, whatever mode it was made in or number it carries.
    return statusOf(bill).compare(kFbrStatusAccepted, Qt::CaseInsensitive) == 0;
}

// Every bill given adds to the three sums, accepted or not; only the accepted count depends on the
// authority's answer.
Totals totalsOf(const QList<InvoiceModel>& bills)
{
    Totals t;
    for (const InvoiceModel& bill : bills) {
        ++t.bills;
        if (acceptedByAuthority(bill))
            ++t.accepted;
        // Summed before any rounding, so a tile can differ from the sum of the printed rows: two
        // bills of 10.50 print as 11 each, but their total prints as 21.
        t.taxable += taxableValue(bill);
        t.tax += bill.taxAmount;
        t.gross += bill.totalAmount;
    }
    return t;
}

QString wholeAmount(Money amount)
{
    const qint64 p = amount.paisas();
    // Integer division cuts toward zero, so half a unit is added first, and a negative amount is
    // rounded as a positive one and then negated. 101950 paisas give 1020, 101949 give 1019, and
    // -150 give -2.
    return QString::number(p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100));
}

QString registrationLine(const Registration& r)
{
    // One number is enough to print the whole line; the other two then read N/A.
    if (r.ntn.isEmpty() && r.strn.isEmpty() && r.posId.isEmpty())
        return {};
    return QStringLiteral("NTN: ") + fbrOrNa(r.ntn) + QStringLiteral("  \u2022  STRN: ") + fbrOrNa(r.strn) + QStringLiteral("  \u2022  POS ID: ") +
           fbrOrNa(r.posId);
}

// Returns eight texts in the order of the headings in layOut. A tax-authority bill with neither
// number nor answer shows "-" and NOT REPORTED; one with a number alone shows that number and "-";
// an ordinary bill with neither shows Normal Bill and NORMAL.
QStringList auditCells(const InvoiceModel& bill)
{
    const bool fbr = bill.invoiceMode == InvoiceMode::fbr;
    const QString number = bill.fbrInvoiceNumber.value_or(QString()).trimmed();
    const QString answered = statusOf(bill);
    // A bill meant for the authority that has neither its number nor its answer was never
    // reported: it says so rather than passing for an accepted one. One with a number but no
    // stored answer shows no status of its own making either.
    const QString irn = !number.isEmpty() ? number : fbr ? QStringLiteral("-") : QStringLiteral("Normal Bill");
    // A stored answer comes first whatever the mode, so an ordinary bill that has one shows it
    // instead of Normal.
    const QString status = !answered.isEmpty() ? answered
                           : !fbr              ? QStringLiteral("Normal")
                           : number.isEmpty()  ? QStringLiteral("Not Reported")
                                               : QStringLiteral("-");
    return {bill.invoiceNumber,
            formatReportDate(bill.createdAt.toLocalTime().date()),
            fbr ? QStringLiteral("FBR Digital") : QStringLiteral("Normal"),
            irn,
            status.toUpper(),
            wholeAmount(taxableValue(bill)),
            wholeAmount(bill.taxAmount),
            wholeAmount(bill.totalAmount)};
}

ReportDocument layOut(const ReportKit& kit, const Content& c, const QList<InvoiceModel>& bills)
{
    ReportPageSetup setup;
    // The page head and table rows are sized by fbrBodyWidth(), so the inset has to be the margin
    // used there.
    setup.bodyInset = kFbrMargin;
    setup.footerLabel = kFooterLabel;
    setup.footerPadding = false;
    setup.footerMargin = kFbrMargin;
    ReportPager pager(kit, fbrPageHead(kit, c), kSheetTitle, setup);
    const qreal width = pager.bodyWidth();

    const Totals t = totalsOf(bills);
    pager.add(fbrSummaryRow(kit,
                            {{QStringLiteral("Total Invoices"), QString::number(t.bills)},
                             {QStringLiteral("FBR Accepted Bills"), QString::number(t.accepted)},
                             {QStringLiteral("Taxable Value"), fbrSymbolled(c.currencySymbol, t.taxable)},
                             {QStringLiteral("GST Charged"), fbrSymbolled(c.currencySymbol, t.tax)},
                             {QStringLiteral("Gross Total"), fbrSymbolled(c.currencySymbol, t.gross)}},
                            width));
    pager.add(fbrGap(18));
    pager.add(kit.text(QStringLiteral("DIGITAL INVOICE & TAX AUDIT TRAIL"), ReportFontRole::bold, 10.5, kAccent, width));
    pager.add(fbrGap(6));

    const ReportBlock head = fbrAuditRow(kit,
                                         {QStringLiteral("Inv #"), QStringLiteral("Date"), QStringLiteral("Mode"), QStringLiteral("FBR IRN Number"),
                                          QStringLiteral("Status"), QStringLiteral("Taxable Val"), QStringLiteral("GST"),
                                          QStringLiteral("Total (") + c.currencySymbol + u')'},
                                         true);
    QList<ReportBlock> rows;
    rows.reserve(bills.size());
    // The rows keep the order of the list; nothing is sorted or filtered here.
    for (const InvoiceModel& bill : bills)
        rows.append(fbrAuditRow(kit, auditCells(bill), false));
    pager.addRows(head, rows);

    pager.add(fbrGap(18));
    pager.add(fbrNoteBox(kit, width));
    ReportEndStampOptions stamp;
    stamp.label = kFooterLabel;
    pager.addEndStamp(stamp);
    return pager.finish();
}

} // namespace tv::fbr_report

namespace tv {

// The texts and bills are taken by value because the coroutine can suspend while the logo loads,
// and references to the caller's objects might not outlive that wait.
QCoro::Task<ReportDocument> buildFbrReportPdfDoc(QString businessName, QString currencySymbol, QList<InvoiceModel> bills, QString ntn,
                                                 QString posId, QDateTime start, QDateTime end, QString strn)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    // Filled by position. The registration wants ntn, strn, posId, while the parameters come as
    // ntn, posId and, at the very end, strn; all are plain texts, so the compiler would not notice
    // a swap.
    fbr_report::Content content{std::move(businessName),
                                std::move(currencySymbol),
                                {std::move(ntn), std::move(strn), std::move(posId)},
                                std::move(start),
                                std::move(end),
                                Clock::instance().now().date(),
                                logo ? ReportKit::decodeImage(*logo) : std::nullopt};
    // The kit, with the theme it is built from, is made before the work is handed over, and the
    // lambda owns everything it uses, so the background thread shares no local of this coroutine.
    auto work = [kit = ReportKit(reportTheme()), content = std::move(content), bills = std::move(bills)] {
        return fbr_report::layOut(kit, content, bills);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
