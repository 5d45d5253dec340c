/*
 * Builds the printable tax report from figures that were already read. buildTaxReportPdfDoc
 * gathers what the layout needs, the logo and the day included, and moves it into a job that runs
 * in the background. There taxDocLayOut fills one pager from top to bottom: the totals, the
 * monthly table, the bill table and the end stamp. Both tables go through taxDocAddTable, and the
 * money in them and in the totals is written by amountText.
 */
#include "tax_report_document.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "features/reports/services/statement_page_head.h"

#include <algorithm>

namespace tv::tax_report_document {

namespace {

const QColor kTaxDocTileBorder{0xE0, 0xE0, 0xE0};

// One of the totals: its label over its value in a light outlined box.
ReportBlock taxDocSummaryTile(const ReportKit& kit, const QString& label, const QString& value, qreal width, qreal height)
{
    // The text keeps 10 points clear of the border at either side; the floor of 1 holds for a tile
    // narrower than its padding.
    const qreal inner = std::max<qreal>(1, width - 20);
    ReportColumn column(inner);
    column.add(kit.text(label, ReportFontRole::regular, 8, kPdfGrey, inner));
    column.add(kit.text(value, ReportFontRole::bold, 14, kPdfDark, inner), 4);
    const ReportBlock lines = column.done();
    ReportBlock tile;
    // The given height is a minimum, so a height of 0 yields the tile's natural height.
    // taxDocTotals measures with that.
    tile.add(ReportRect{QRectF(0, 0, width, std::max(height, lines.size.height() + 20)), Qt::transparent, kTaxDocTileBorder, 1, 6});
    tile.place(lines, QPointF(10, 10));
    // Must stay the same as the rectangle above, since the row takes its height from this size and
    // not from the drawn border.
    tile.size = QSizeF(width, std::max(height, lines.size.height() + 20));
    return tile;
}

ReportBlock taxDocTotals(const ReportKit& kit, const QString& symbol, const TaxReport& report, qreal width)
{
    const QList<std::pair<QString, Money>> totals{{QStringLiteral("Total Tax Collected"), report.totalTax},
                                                  {QStringLiteral("Pre-Tax Sales"), report.preTaxSales},
                                                  {QStringLiteral("Gross Sales"), report.grossSales}};
    // Three tiles with two gaps of 10 fill the width: 535 gives 515 / 3, about 171.7 each. The 2
    // and the 3 follow the number of totals listed above, so another total needs both changed.
    const qreal tileWidth = (width - 2 * 10) / 3;
    // Laid out twice: the row's tiles share the tallest one's height.
    qreal height = 0;
    // The first pass asks for height 0 and keeps the largest result. The second pass passes that
    // in as the minimum, so a value that wraps in one tile stretches the others too.
    for (const auto& [label, amount] : totals)
        height = std::max(height, taxDocSummaryTile(kit, label, amountText(symbol, amount), tileWidth, 0).size.height());
    ReportBlock row;
    for (int i = 0; i < totals.size(); ++i)
        row.place(taxDocSummaryTile(kit, totals[i].first, amountText(symbol, totals[i].second), tileWidth, height),
                  QPointF(i * (tileWidth + 10), 0));
    row.size = QSizeF(width, height);
    return row;
}

ReportBlock taxDocHeading(const ReportKit& kit, const QString& text, qreal width)
{
    return kit.text(text, ReportFontRole::bold, 11, kPdfPrimary, width);
}

// A block with a height and no content, used as vertical space between the sections.
ReportBlock taxDocGap(qreal height)
{
    return ReportBlock{QSizeF(0, height), {}};
}

// Amounts stand at the right of their cells, under their titles.
QList<ReportCell> taxDocCells(const QStringList& texts, int firstAmount, ReportFontRole role)
{
    QList<ReportCell> cells;
    for (int i = 0; i < texts.size(); ++i)
        cells.append({texts[i], role, i >= firstAmount ? Qt::AlignRight : Qt::AlignLeft});
    return cells;
}

// What sets one table apart from another. The title row and the body rows share the widths, which
// keeps the columns in line, and firstAmount is the index from which cells are set to the right.
// The bill table has 3 there, so number, date and customer stay at the left.
struct TaxDocTable {
    ReportGridStyle head;
    ReportGridStyle body;
    QList<qreal> widths;
    int firstAmount = 0;
};

// Lays out the rows first and hands them to the pager together, with the title row apart from
// them. Titles, row texts and widths must agree in number and order, as they are matched by
// position. Without rows the pager still gets the titles and an empty list.
void taxDocAddTable(ReportPager& pager, const TaxDocTable& table, const QStringList& titles, const QList<QStringList>& rows)
{
    const ReportKit& kit = pager.kit();
    QList<ReportBlock> laid;
    laid.reserve(rows.size());
    for (const QStringList& row : rows)
        laid.append(kit.gridRow(taxDocCells(row, table.firstAmount, ReportFontRole::regular), table.widths, table.body));
    pager.addRows(kit.gridRow(taxDocCells(titles, table.firstAmount, ReportFontRole::bold), table.widths, table.head), laid);
}

// Fields not set here keep the defaults of ReportGridStyle.
ReportGridStyle taxDocStyle(qreal points, qreal padX, qreal padY, const QColor& fill, const QColor& colour)
{
    ReportGridStyle style;
    style.points = points;
    style.padX = padX;
    style.padY = padY;
    style.fill = fill;
    style.color = colour;
    return style;
}

// Shares are relative, so they need not add up to a round number, but their sum must not be zero.
// The bill table's shares add up to 18.5; at a width of 535 the customer column, with share 4,
// gets 535 * 4 / 18.5, about 115.7.
QList<qreal> taxDocWidths(const QList<qreal>& shares, qreal width)
{
    qreal total = 0;
    for (qreal s : shares)
        total += s;
    QList<qreal> widths;
    for (qreal s : shares)
        widths.append(width * s / total);
    return widths;
}

// Works from its arguments alone, which lets it run away from the caller's thread. The order of
// the calls on the pager is the order on the paper.
ReportDocument taxDocLayOut(const ReportKit& kit, const StatementPageHead& head, const QString& symbol, const TaxReport& report,
                            const QList<TaxInvoiceEntry>& invoices)
{
    ReportPager pager(kit, statementPageHead(kit, head), kSheetTitle, statementPageSetup(kPoweredByLabel));
    const qreal width = pager.bodyWidth();
    pager.add(taxDocTotals(kit, symbol, report, width));

    pager.add(taxDocGap(20));
    pager.add(taxDocHeading(kit, QStringLiteral("MONTHLY BREAKDOWN"), width));
    pager.add(taxDocGap(8));
    QList<QStringList> months;
    for (const TaxMonthEntry& m : report.months)
        months.append({m.label, QString::number(m.invoiceCount), amountText(symbol, m.preTaxAmount), amountText(symbol, m.tax)});
    const TaxDocTable monthTable{taxDocStyle(10, 8, 6, kPdfPrimary, Qt::white), taxDocStyle(10, 8, 6, Qt::white, kPdfDark),
                                 taxDocWidths({1, 1, 1, 1}, width), 1};
    taxDocAddTable(pager, monthTable, {QStringLiteral("Month"), QStringLiteral("Invoices"), QStringLiteral("Subtotal"), QStringLiteral("Tax Amount")},
                   months);

    pager.add(taxDocGap(20));
    pager.add(taxDocHeading(kit, QStringLiteral("INVOICE-LEVEL TAX DETAILS"), width));
    pager.add(taxDocGap(8));
    QList<QStringList> bills;
    bills.reserve(invoices.size());
    // The bill's time is turned into local time before its date is taken, or a bill made near
    // midnight could show the neighbouring day. A bill without a customer name is listed as
    // "Walk-in".
    for (const TaxInvoiceEntry& i : invoices)
        bills.append({i.invoiceNumber, formatReportDate(i.date.toLocalTime().date()), i.customerName.value_or(QStringLiteral("Walk-in")),
                      amountText(symbol, i.preTaxAmount), amountText(symbol, i.tax), amountText(symbol, i.total)});
    const TaxDocTable billTable{taxDocStyle(9, 6, 4, kPdfDark, Qt::white), taxDocStyle(9, 6, 4, Qt::white, kPdfDark),
                                taxDocWidths({3, 3, 4, 3, 2.5, 3}, width), 3};
    taxDocAddTable(pager, billTable,
                   {QStringLiteral("Invoice #"), QStringLiteral("Date"), QStringLiteral("Customer"), QStringLiteral("Subtotal"), QStringLiteral("Tax"),
                    QStringLiteral("Total")},
                   bills);
    // The stamp follows the last table, and finish comes after everything has been added because
    // it yields the document.
    pager.addEndStamp();
    return pager.finish();
}

} // namespace

QString amountText(const QString& currencySymbol, Money amount)
{
    // Rounding is done on the absolute value because integer division cuts towards zero. For
    // -250.50 it takes 25050 + 50 = 25100, then 251, and puts the sign back for "-251"; -0.40
    // becomes 0 and shows no sign.
    const qint64 whole = (amount.abs().paisas() + 50) / 100;
    return currencySymbol + u' ' + QString::number(amount.isNegative() ? -whole : whole);
}

QString fileName(const QString& businessName)
{
    // A name of blanks alone counts as empty.
    const QString name = businessName.trimmed().isEmpty() ? QStringLiteral("My Business") : businessName.trimmed();
    // The ending is added after the name is cleaned, so the cleaning cannot alter the extension.
    return safeFileNamePart(name) + QStringLiteral("_TaxReport.pdf");
}

} // namespace tv::tax_report_document

namespace tv {

// The arguments are taken by value because the coroutine outlives the call that started it: the
// frame owns them across both awaits. The range stays unnamed because nothing here uses it.
QCoro::Task<ReportDocument> buildTaxReportPdfDoc(QString businessName, QString currencySymbol, ReportDateRange, TaxReport report,
                                                 QList<TaxInvoiceEntry> invoices)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    StatementPageHead head;
    head.businessName = std::move(businessName);
    // Without a stored logo the head carries none, and the report is built all the same.
    head.logo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    head.kind = QStringLiteral("Tax Report");
    head.bandTitle = QStringLiteral("TAX REPORT (GST / SALES TAX)");
    // The day is fixed here, before the job is queued. bandRight is left empty, so the band shows
    // its title alone.
    head.generatedOn = Clock::instance().now().date();
    head.gapAfter = 16;
    ReportKit kit(reportTheme());
    // The job owns all it reads, so nothing is shared with the caller while it runs. The moved
    // variables must not be used after this.
    auto work = [kit = std::move(kit), head = std::move(head), symbol = std::move(currencySymbol), report = std::move(report),
                 invoices = std::move(invoices)] { return tax_report_document::taxDocLayOut(kit, head, symbol, report, invoices); };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
