/*
 * Builds the sales report as blocks and lets a page flow stack them from top to bottom. The helper
 * functions measure their texts through the kit and return blocks of a known size, which the flow
 * needs to decide whether a block still fits its page. The entry function at the end adds the
 * header row, one group of blocks per cashier summary and the closing stamp. Footers name the page
 * count, so the flow's finish has to follow the last add.
 */
#include "cashier_sales_report_layout.h"

#include "cashier_bill_texts.h"

#include "core/documents/report_kit.h"
#include "core/utils/amount_text.h"
#include "core/utils/talvoro_logo.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace tv {

namespace {

constexpr qreal salesPdf_kMargin = 24;
// A4 in points, the unit of the lengths below too. With the margin of 24 on both sides the body is
// 595.28 - 48 = 547.28 wide.
const QSizeF salesPdf_kA4{595.28, 841.89};
const QColor salesPdf_kReportAccent{0x5F, 0x5A, 0xF6};
const QColor salesPdf_kGrey61{0x61, 0x61, 0x61};
const QColor salesPdf_kGrey75{0x75, 0x75, 0x75};
const QColor salesPdf_kDivider{0xBD, 0xBD, 0xBD};
const QColor salesPdf_kReportRule{0xE0, 0xE0, 0xE0};
const QColor salesPdf_kBoxFill{0xF5, 0xF5, 0xF5};
const QColor salesPdf_kNetGreen{0x05, 0x96, 0x69};
const QColor salesPdf_kFigures{0x42, 0x42, 0x42};
const QColor salesPdf_kSlots{0x1A, 0x23, 0x7E};
const QColor salesPdf_kProductsHead{0xE8, 0xEA, 0xF6};
const QColor salesPdf_kBillsHead{0xEE, 0xEE, 0xEE};
const QColor salesPdf_kCellRule{0xE0, 0xE0, 0xE0};

// Runs the body over pages of a fixed margin: the header only on the first, a footer on each
// once the page count is known, and a table's header again at the top of a page it runs onto.
class SalesReportFlow {
public:
    // The footer is measured before any block is added, since bodyBottom() subtracts its height;
    // the page count isn't known yet, so 1 of 1 stands in for it. The first page is opened here,
    // which keeps m_pages.last() valid from the first add. Kit and locale are kept by reference
    // and must outlive the flow.
    SalesReportFlow(const ReportKit& kit, const AppLocale& locale) : m_kit(kit), m_locale(locale)
    {
        m_footerHeight = footer(1, 1).size.height();
        m_pages.append(ReportPage{});
    }
    qreal width() const { return salesPdf_kA4.width() - 2 * salesPdf_kMargin; }

    // Blocks aren't split: one that would pass the body's bottom moves whole to a new page. The
    // first condition holds that back while the cursor is still at the top margin, where a new
    // page would give no more room and leave a blank one behind.
    void add(const ReportBlock& block)
    {
        if (m_y > salesPdf_kMargin && m_y + block.size.height() > bodyBottom())
            newPage();
        ReportBlock placed;
        placed.place(block, QPointF(salesPdf_kMargin, m_y));
        m_pages.last().items.append(std::move(placed.items));
        m_y += block.size.height();
    }
    // A gap stops at the body's bottom and never opens a page itself. With the bottom at 793.89
    // and the cursor at 785, a gap of 14 leaves the cursor at 793.89, and the next block with a
    // height starts the new page.
    void space(qreal points) { m_y = std::min(m_y + points, bodyBottom()); }
    // A row that opens a new page first repeats the header of its table there.
    void addRow(const ReportBlock& row, const ReportBlock& tableHeader)
    {
        // The fit is tested here before add() does it, so that the header can go in ahead of the
        // row. Left to add(), the page would turn and the row would stand there without column
        // titles.
        if (m_y + row.size.height() > bodyBottom()) {
            newPage();
            add(tableHeader);
        }
        add(row);
    }
    // Gives the pages away, so it is called once, after the last block: m_pages has been moved
    // from afterwards.
    ReportDocument finish(const ReportTheme& theme, const QString& title)
    {
        ReportDocument doc;
        doc.pageSize = salesPdf_kA4;
        doc.theme = theme;
        doc.title = title;
        const int count = int(m_pages.size());
        for (int i = 0; i < count; ++i) {
            ReportBlock placed;
            placed.place(footer(i + 1, count), QPointF(salesPdf_kMargin, salesPdf_kA4.height() - salesPdf_kMargin - m_footerHeight));
            m_pages[i].items.append(std::move(placed.items));
        }
        doc.pages = std::move(m_pages);
        return doc;
    }

private:
    // Lowest point the body may reach. With a footer 14 high that is 841.89 - 24 - 14 - 10 =
    // 793.89, which leaves a gap of 10 above the footer that finish() places at 803.89.
    qreal bodyBottom() const { return salesPdf_kA4.height() - salesPdf_kMargin - m_footerHeight - 10; }
    void newPage()
    {
        m_pages.append(ReportPage{});
        m_y = salesPdf_kMargin;
    }
    ReportBlock footer(int page, int count) const
    {
        const qreal w = width();
        // The label starts at 20, past the logo of 14 and a gap of 6; the page text is placed by
        // its measured width so that it ends at the right edge.
        const ReportBlock label = m_kit.text(translate(m_locale, kCashierReportStamp), ReportFontRole::regular, 8.5, salesPdf_kGrey61, w * 0.7);
        const ReportBlock pages = m_kit.text(translate(m_locale, QStringLiteral("Page %1 of %2")).arg(page).arg(count),
                                             ReportFontRole::regular, 8.5, salesPdf_kGrey75, w * 0.3);
        const qreal height = std::max({qreal(14), label.size.height(), pages.size.height()});
        ReportBlock block;
        block.add(ReportImage{QRectF(0, (height - 14) / 2, 14, 14), talvoroLogo(), 0, false, false});
        block.place(label, QPointF(20, (height - label.size.height()) / 2));
        block.place(pages, QPointF(w - pages.size.width(), (height - pages.size.height()) / 2));
        block.size = QSizeF(w, height);
        return block;
    }

    const ReportKit& m_kit;
    const AppLocale& m_locale;
    QList<ReportPage> m_pages;
    // Measured from the top of the page, margin included: an untouched page reads 24, not 0, and
    // add() knows an empty page by that.
    qreal m_y = salesPdf_kMargin;
    qreal m_footerHeight = 0;
};

// The weights are shares of the width, not points, one per column. The same table goes to the
// heading row and the body rows, which keeps their columns aligned.
struct salesPdf_Table {
    QList<qreal> weights;
    qreal points;
    QColor headFill;
    qreal headPoints;
};

// Makes one table row in two passes: the first sets the texts to their column widths and finds the
// tallest, the second places them from the left. With weights 2.4, 0.8, 1.2 and 2.6 (7 in all) and
// a width of 547.28, the first column gets 547.28 * 2.4 / 7 = 187.6, of which 179.6 are left for
// text after the padding.
ReportBlock salesPdf_cells(const ReportKit& kit, const QStringList& texts, const salesPdf_Table& table, qreal width, bool head)
{
    qreal total = 0;
    for (qreal w : table.weights)
        total += w;
    const qreal padX = 4;
    const qreal padY = 3;
    QList<ReportBlock> blocks;
    qreal tallest = 0;
    for (int i = 0; i < texts.size(); ++i) {
        // A text beyond the last weight gets a weight of 0 from value(i). The text width is held
        // at 1 or more, because a narrow column less its padding could fall below zero.
        const qreal cell = width * table.weights.value(i) / total;
        blocks.append(kit.text(texts[i], head ? ReportFontRole::bold : ReportFontRole::regular, head ? table.headPoints : table.points,
                               Qt::black, std::max<qreal>(1, cell - 2 * padX)));
        tallest = std::max(tallest, blocks.last().size.height());
    }
    ReportBlock row;
    const qreal height = tallest + 2 * padY;
    if (head)
        row.add(ReportRect{QRectF(0, 0, width, height), table.headFill});
    qreal x = 0;
    for (int i = 0; i < blocks.size(); ++i) {
        row.place(blocks[i], QPointF(x + padX, padY));
        x += width * table.weights.value(i) / total;
    }
    row.add(ReportLine{QPointF(0, height), QPointF(width, height), salesPdf_kCellRule, 0.5});
    row.size = QSizeF(width, height);
    return row;
}

// A block whose text runs are moved to end at the right edge of the width.
ReportBlock salesPdf_alignedRight(ReportBlock block, qreal width)
{
    // The block comes by value, so the caller's own stays as it was. A run moves by its own box
    // width: in a width of 246, one 100 wide starts at 146 and one 60 wide at 186.
    for (ReportItem& item : block.items) {
        if (auto* run = std::get_if<ReportTextRun>(&item))
            run->box.moveLeft(width - run->box.width());
    }
    block.size.setWidth(width);
    return block;
}

// Empty parts are skipped together with their gap, so callers can pass an empty block for
// something that isn't there. Heights of 18, empty and 11 with a gap of 2 give 18 + 2 + 11 = 31,
// not 33.
ReportBlock salesPdf_stacked(const QList<ReportBlock>& parts, qreal gap = 0)
{
    ReportBlock column;
    qreal y = 0;
    qreal widest = 0;
    for (const ReportBlock& part : parts) {
        if (part.size.isEmpty())
            continue;
        if (y > 0)
            y += gap;
        column.place(part, QPointF(0, y));
        y += part.size.height();
        widest = std::max(widest, part.size.width());
    }
    column.size = QSizeF(widest, y);
    return column;
}

ReportBlock salesPdf_logoTile(const ReportKit& kit, const CashierSalesReportContent& content)
{
    ReportBlock tile;
    const QRectF box(0, 0, 42, 42);
    if (content.logo && !content.logo->isNull()) {
        tile.add(ReportImage{box, *content.logo, 8, false, true});
    } else {
        tile.add(ReportRect{box, salesPdf_kReportAccent, Qt::transparent, 0, 8});
        const QString name = content.business.name.trimmed();
        const QString initial = name.isEmpty() ? QStringLiteral("B") : name.left(1).toUpper();
        ReportBlock letter = kit.text(initial, ReportFontRole::bold, 17, Qt::white, 42);
        tile.place(letter, QPointF((42 - letter.size.width()) / 2, (42 - letter.size.height()) / 2));
    }
    tile.size = box.size();
    return tile;
}

// The right column takes 45% of the width and the names get what the tile and two gaps of 12
// leave: of 547.28 that is 547.28 - 246.28 - 12 - 42 - 12 = 235. The row is as high as the tallest
// of its three parts, so what follows starts clear of them.
ReportBlock salesPdf_headerRow(const ReportKit& kit, const CashierSalesReportContent& content, const AppLocale& locale, qreal width)
{
    const auto words = [&locale](const QString& text) { return translate(locale, text); };
    const qreal rightWidth = width * 0.45;
    QString period = words(QStringLiteral("Period: ")) + content.periodLabel;
    if (content.slotFilter)
        period += words(QStringLiteral(" | Slot: ")) + *content.slotFilter;
    // The label is translated, but the date stays English in any report language. AP makes it a
    // twelve-hour clock: 21:05 reads 09:05 PM.
    const QString generated = words(QStringLiteral("Generated: "))
        + QLocale(QLocale::English).toString(content.generatedAt, QStringLiteral("dd MMM yyyy hh:mm AP"));
    const ReportBlock right = salesPdf_alignedRight(salesPdf_stacked({kit.text(words(kCashierReportTitle), ReportFontRole::bold, 13, salesPdf_kReportAccent, rightWidth),
                                                    kit.text(period, ReportFontRole::regular, 9, Qt::black, rightWidth),
                                                    kit.text(generated, ReportFontRole::regular, 8.5, salesPdf_kGrey75, rightWidth)},
                                                   2),
                                           rightWidth);

    const ReportBlock tile = salesPdf_logoTile(kit, content);
    const qreal leftWidth = width - rightWidth - 12 - tile.size.width() - 12;
    const CashierReportBusiness& b = content.business;
    const ReportBlock names = salesPdf_stacked(
        {kit.text(b.name, ReportFontRole::bold, 16, Qt::black, leftWidth),
         b.phone.trimmed().isEmpty() ? ReportBlock{} : kit.text(b.phone, ReportFontRole::regular, 9.5, salesPdf_kGrey61, leftWidth),
         b.address.trimmed().isEmpty() ? ReportBlock{} : kit.text(b.address, ReportFontRole::regular, 9, salesPdf_kGrey61, leftWidth)},
        2);

    ReportBlock row;
    row.place(tile, QPointF(0, 0));
    row.place(names, QPointF(tile.size.width() + 12, 0));
    row.place(right, QPointF(width - rightWidth, 0));
    row.size = QSizeF(width, std::max({tile.size.height(), names.size.height(), right.size.height()}));
    return row;
}

// The line runs through the middle of a block 1 high, so its stroke of 0.8 stays inside the height
// the flow reserves.
ReportBlock salesPdf_rule(qreal width, const QColor& colour)
{
    ReportBlock block;
    block.add(ReportLine{QPointF(0, 0.5), QPointF(width, 0.5), colour, 0.8});
    block.size = QSizeF(width, 1);
    return block;
}

// The three values go in with one arg call, which fills the places in a single pass; a percent
// sign and digit inside a slot label is then not taken for a place to fill.
QString salesPdf_slotsText(const CashierSalesSummary& s, const QString& symbol, const AppLocale& locale)
{
    QStringList entries;
    const QString pattern = translate(locale, QStringLiteral("%1: %2 bills (%3)"));
    for (const CashierSlotBreakdown& slot : s.timeSlots)
        entries << pattern.arg(slot.slotLabel, QString::number(slot.billCount), amountText(symbol, slot.netSales));
    return translate(locale, QStringLiteral("Slots: ")) + entries.join(QStringLiteral("  |  "));
}

// Net sales are measured first, in at most half the inner width, and the cashier's name wraps in
// what is left less 8, so the two can't meet. The frame is made last, because its height is the
// content's plus a padding of 10 above and below.
ReportBlock salesPdf_figuresBox(const ReportKit& kit, const CashierSalesSummary& s, const QString& symbol, const AppLocale& locale, qreal width)
{
    const auto words = [&locale](const QString& text) { return translate(locale, text); };
    const auto amount = [&symbol](Money value) { return amountText(symbol, value); };
    const qreal inner = width - 20;
    const ReportBlock net = kit.text(words(QStringLiteral("Net Sales: ")) + amount(s.netSales), ReportFontRole::bold, 12, salesPdf_kNetGreen, inner / 2);
    const ReportBlock name = kit.text(s.cashierName, ReportFontRole::bold, 12, Qt::black, inner - net.size.width() - 8);
    const QString figures = words(QStringLiteral("Bills: %1 | Products: %2 | Gross: %3 | Returns (%4): %5 | Cash: %6 | Bank: %7 | Credit: %8"))
                                .arg(QString::number(s.billCount), QString::number(s.products.size()), amount(s.grossSales),
                                     QString::number(s.returnCount), amountTakenOffText(symbol, s.returnsTotal), amount(s.cashSales),
                                     amount(s.bankSales), amount(s.creditSales));
    const ReportBlock line = kit.text(figures, ReportFontRole::regular, 8, salesPdf_kFigures, inner);

    ReportBlock content;
    content.place(name, QPointF(0, 0));
    content.place(net, QPointF(inner - net.size.width(), 0));
    qreal y = std::max(name.size.height(), net.size.height()) + 4;
    content.place(line, QPointF(0, y));
    y += line.size.height();
    // Without slots neither the line nor its gap of 3 counts towards the height.
    if (!s.timeSlots.isEmpty()) {
        const ReportBlock slotLine = kit.text(salesPdf_slotsText(s, symbol, locale), ReportFontRole::regular, 7.5, salesPdf_kSlots, inner);
        content.place(slotLine, QPointF(0, y + 3));
        y += 3 + slotLine.size.height();
    }
    ReportBlock box;
    box.add(ReportRect{QRectF(0, 0, width, y + 20), salesPdf_kBoxFill, salesPdf_kReportRule, 0.8, 6});
    box.place(content, QPointF(10, 10));
    box.size = QSizeF(width, y + 20);
    return box;
}

// Keeps the cell short: at most five times and four bill numbers. Seven sales on six bills give
// five times, then " (+2)", then the first four bill numbers in brackets. Times are converted to
// local time before they are written.
QString salesPdf_saleTimes(const CashierProductSale& p)
{
    const QLocale english(QLocale::English);
    QStringList times;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, p.soldAt.size()); ++i)
        times << english.toString(p.soldAt[i].toLocalTime(), QStringLiteral("hh:mm AP"));
    QString text = times.join(QStringLiteral(", "));
    if (p.soldAt.size() > 5)
        text += QStringLiteral(" (+%1)").arg(p.soldAt.size() - 5);
    return text + QStringLiteral(" [") + p.billNumbers.mid(0, 4).join(QStringLiteral(", ")) + u']';
}

// Adds one cashier's part to the shared flow: figures box, products, bills. It leaves the cursor
// 14 below the last bill, ready for the next cashier.
void salesPdf_addCashierBlock(SalesReportFlow& pages, const ReportKit& kit, const CashierSalesReportContent& content,
                     const CashierSalesSummary& s, const AppLocale& locale)
{
    const auto words = [&locale](const QString& text) { return translate(locale, text); };
    const QString& symbol = content.currencySymbol;
    const qreal width = pages.width();
    pages.add(salesPdf_figuresBox(kit, s, symbol, locale, width));

    // A cashier without products gets neither the title nor an empty table. The bills table below
    // has no such condition and shows its heading even with no rows.
    if (!s.products.isEmpty()) {
        pages.space(6);
        pages.add(kit.text(words(QStringLiteral("Products Sold by %1:")).arg(s.cashierName), ReportFontRole::bold, 8.5, Qt::black, width));
        pages.space(3);
        const salesPdf_Table table{{2.4, 0.8, 1.2, 2.6}, 7, salesPdf_kProductsHead, 7.5};
        // Built once and kept, since addRow() needs the same block again whenever a row opens a
        // new page.
        const ReportBlock head = salesPdf_cells(kit,
                                       {words(QStringLiteral("Product")), words(QStringLiteral("Qty")), words(QStringLiteral("Total")),
                                        words(QStringLiteral("Sale Times & Bills"))},
                                       table, width, true);
        pages.add(head);
        for (const CashierProductSale& p : s.products)
            pages.addRow(salesPdf_cells(kit, {p.productName, formatCashierQuantity(p.quantity), amountText(symbol, p.amount), salesPdf_saleTimes(p)},
                               table, width, false),
                         head);
    }

    pages.space(6);
    // Seven weights for seven columns, 10.1 in all; the heading texts and the cells of a bill must
    // keep this order. Items is the widest, with 547.28 * 2.5 / 10.1 = 135.5.
    const salesPdf_Table table{{1.4, 1.8, 1.4, 2.5, 1.0, 0.9, 1.1}, 7.5, salesPdf_kBillsHead, 8};
    const ReportBlock head = salesPdf_cells(kit,
                                   {words(QStringLiteral("Bill #")), words(QStringLiteral("Time & Slot")), words(QStringLiteral("Customer")),
                                    words(QStringLiteral("Items")), words(QStringLiteral("Method")), words(QStringLiteral("Returns")),
                                    words(QStringLiteral("Net"))},
                                   table, width, true);
    pages.add(head);
    const QLocale english(QLocale::English);
    const QString walkIn = words(QStringLiteral("Walk-in"));
    const QString item = words(QStringLiteral("Item"));
    for (const CashierBillRef& ref : s.invoices) {
        const CashierBill& bill = *ref;
        // The line break puts the slot under the time within one cell, and the row grows to fit
        // it.
        const QString when = english.toString(bill.createdAt.toLocalTime(), QStringLiteral("dd MMM hh:mm AP")) + u'\n'
            + resolveInvoiceSlotLabel(bill, content.allocations);
        const QString items = cashierSoldLinesText(bill, QStringLiteral("%1 (%2x)"), item);
        // A return bill's whole net is what went back; a sale's, its returned lines. Either way
        // one minus sign, whatever sign the net was stored with.
        const Money returned = bill.isReturn() ? bill.billNet() : cashierReturnedValue(bill);
        // A dash stands for no returned value, so a plain sale doesn't show a zero amount here.
        const QString returns = returned.isPositive() ? amountTakenOffText(symbol, returned) : QStringLiteral("-");
        const QString net = bill.isReturn() ? amountTakenOffText(symbol, bill.billNet()) : amountText(symbol, bill.effectiveNetTotal);
        pages.addRow(salesPdf_cells(kit,
                           {bill.invoiceNumber, when, cashierBillCustomer(bill, content.customerNames, walkIn),
                            items.isEmpty() ? QStringLiteral("-") : items, bill.paymentMethod, returns, net},
                           table, width, false),
                     head);
    }
    pages.space(14);
}

} // namespace

// Adds the parts in reading order. With no summaries the header, both rules and the stamp still
// make a complete page. The stamp carries the same text as the footers, and finish() comes last
// because it numbers the pages and moves them out.
ReportDocument layOutCashierSalesReport(const ReportKit& kit, const CashierSalesReportContent& content, const AppLocale& locale)
{
    SalesReportFlow pages(kit, locale);
    const qreal width = pages.width();
    pages.add(salesPdf_headerRow(kit, content, locale, width));
    pages.space(12);
    pages.add(salesPdf_rule(width, salesPdf_kDivider));
    pages.space(10);
    for (const CashierSalesSummary& summary : content.summaries)
        salesPdf_addCashierBlock(pages, kit, content, summary, locale);
    pages.add(salesPdf_rule(width, salesPdf_kReportRule));
    ReportEndStampOptions stamp;
    stamp.label = translate(locale, kCashierReportStamp);
    pages.add(kit.endStamp(width, stamp));
    return pages.finish(kit.theme(), translate(locale, kCashierReportTitle));
}

} // namespace tv
