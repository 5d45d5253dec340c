/*
 * Lays a profit and loss statement out as a document: revenue, cost of goods and gross profit,
 * then the operating expenses by category, then a coloured net income box. buildProfitLossPdfDoc
 * awaits the logo, fills in the page head and moves everything into a background job; there
 * pnlDocLayOut stacks blocks made by small helpers onto a pager. The figures print as the
 * statement gives them, with nothing summed or checked here. Amounts all pass through amountText,
 * which rounds to whole units.
 */
#include "profit_loss_document.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "features/reports/services/statement_page_head.h"

#include <algorithm>

namespace tv::profit_loss_document {

namespace {

const QString kPnlDocLabel = QStringLiteral("Powered by: Talvoro · Financial Reports");
const QColor kPnlDocRed{0xF4, 0x43, 0x36};
const QColor kPnlDocGreen{0x4C, 0xAF, 0x50};
const QColor kPnlDocThinRule{0xE0, 0xE0, 0xE0};
const QColor kPnlDocHeavyRule{0xBD, 0xBD, 0xBD};
const QColor kPnlDocProfitFill{0xE8, 0xF5, 0xE9};
const QColor kPnlDocLossFill{0xFF, 0xEB, 0xEE};

enum class PnlDocLine { header, plain, subItem };

// One statement line: the label at the left, the amount at the right, centred on each other.
ReportBlock pnlDocRow(const ReportKit& kit, const QString& label, const QString& symbol, Money amount, PnlDocLine kind, qreal width)
{
    const bool header = kind == PnlDocLine::header;
    const qreal padX = kind == PnlDocLine::subItem ? 20 : 12;
    const qreal labelPoints = header ? 12 : kind == PnlDocLine::plain ? 10 : 9;
    const QColor labelColour = kind == PnlDocLine::subItem ? kPdfGrey : kPdfDark;
    // A minus sign outranks the header's dark colour, so a negative gross profit prints red too.
    const QColor amountColour = amount.isNegative() ? kPnlDocRed : header ? kPdfDark : kPdfGrey;
    const ReportFontRole role = header ? ReportFontRole::bold : ReportFontRole::regular;
    const qreal inner = width - 2 * padX;
    const ReportBlock value = kit.text(amountText(symbol, amount), role, header ? 12 : 10, amountColour, inner / 2);
    const ReportBlock name = kit.text(label, role, labelPoints, labelColour, std::max<qreal>(1, inner - value.size.width() - 12));
    const qreal lines = std::max(name.size.height(), value.size.height());
    ReportBlock row;
    // The lower of the two texts is moved down by half the difference in height. The 6 above and 6
    // below make up the 12 added to the row's height.
    row.place(name, QPointF(padX, 6 + (lines - name.size.height()) / 2));
    row.place(value, QPointF(width - padX - value.size.width(), 6 + (lines - value.size.height()) / 2));
    row.size = QSizeF(width, lines + 12);
    return row;
}

ReportBlock pnlDocRule(qreal width, const QColor& colour, qreal thickness)
{
    ReportBlock rule;
    // A line is placed by its middle, so half the thickness puts it inside the block: a rule of 2
    // runs at 1 and covers 0 to 2.
    rule.add(ReportLine{QPointF(0, thickness / 2), QPointF(width, thickness / 2), colour, thickness});
    rule.size = QSizeF(width, thickness);
    return rule;
}

ReportBlock pnlDocGap(qreal height)
{
    // A block without content; its height alone moves the next block down.
    return ReportBlock{QSizeF(0, height), {}};
}

ReportBlock pnlDocNetIncome(const ReportKit& kit, const QString& symbol, Money netProfit, qreal width)
{
    // Zero counts as profit, so a break-even period gets the green figure and fill.
    const bool profit = !netProfit.isNegative();
    const ReportBlock value = kit.text(amountText(symbol, netProfit), ReportFontRole::bold, 18, profit ? kPnlDocGreen : kPnlDocRed, width / 2);
    // The 36 is the padding of 12 at each side and a gap of 12 between label and figure.
    const ReportBlock label = kit.text(QStringLiteral("NET INCOME"), ReportFontRole::bold, 14, kPdfDark, width - value.size.width() - 36);
    const qreal lines = std::max(label.size.height(), value.size.height());
    ReportBlock box;
    box.add(ReportRect{QRectF(0, 0, width, lines + 20), profit ? kPnlDocProfitFill : kPnlDocLossFill});
    box.place(label, QPointF(12, 10 + (lines - label.size.height()) / 2));
    box.place(value, QPointF(width - 12 - value.size.width(), 10 + (lines - value.size.height()) / 2));
    box.size = QSizeF(width, lines + 20);
    return box;
}

ReportDocument pnlDocLayOut(const ReportKit& kit, const StatementPageHead& head, const QString& symbol, const ProfitLossStatement& s)
{
    // The same label serves the page setup here and the end stamp below.
    ReportPager pager(kit, statementPageHead(kit, head), kSheetTitle, statementPageSetup(kPnlDocLabel));
    const qreal width = pager.bodyWidth();
    const ReportBlock thin = pnlDocRule(width, kPnlDocThinRule, 1);
    const ReportBlock heavy = pnlDocRule(width, kPnlDocHeavyRule, 2);
    // Costs are printed taken off: a cost above zero reads with its "-" in red.
    pager.add(pnlDocRow(kit, QStringLiteral("Revenue (Paid Invoices & Sales)"), symbol, s.revenue, PnlDocLine::header, width));
    pager.add(thin);
    pager.add(pnlDocRow(kit, QStringLiteral("Cost of Goods Sold (COGS)"), symbol, -s.cogs, PnlDocLine::plain, width));
    pager.add(thin);
    pager.add(pnlDocRow(kit, QStringLiteral("GROSS PROFIT"), symbol, s.grossProfit, PnlDocLine::header, width));
    pager.add(pnlDocGap(12));
    pager.add(heavy);
    pager.add(pnlDocGap(12));
    pager.add(pnlDocRow(kit, QStringLiteral("Operating Expenses"), symbol, -s.expenses, PnlDocLine::plain, width));
    pager.add(thin);
    // Categories print in the order the statement lists them, as a breakdown of the expenses line
    // above. With none, that line and its rule stand alone.
    for (const CategoryAmount& c : s.expenseByCategory)
        pager.add(pnlDocRow(kit, QStringLiteral("  ") + c.category, symbol, -c.amount, PnlDocLine::subItem, width));
    pager.add(pnlDocGap(8));
    pager.add(heavy);
    pager.add(pnlDocGap(8));
    pager.add(pnlDocNetIncome(kit, symbol, s.netProfit, width));
    pager.addEndStamp({.label = kPnlDocLabel});
    return pager.finish();
}

} // namespace

QString amountText(const QString& currencySymbol, Money amount)
{
    // Rounds the magnitude, halves away from zero: 149 paisas give 199 / 100 = 1, 150 give 200 /
    // 100 = 2. The sign is put back before the symbol, so -150 paisas read "-Rs 2". Thousands are
    // not grouped.
    const qint64 p = amount.abs().paisas();
    const QString whole = QString::number((p + 50) / 100);
    return (amount.isNegative() ? QStringLiteral("-") : QString()) + currencySymbol + u' ' + whole;
}

QString fileName(const QString& businessName)
{
    // A blank name would leave the file name with nothing before "_PnL.pdf".
    const QString name = businessName.trimmed().isEmpty() ? QStringLiteral("My Business") : businessName.trimmed();
    return safeFileNamePart(name) + QStringLiteral("_PnL.pdf");
}

} // namespace tv::profit_loss_document

namespace tv {

QCoro::Task<ReportDocument> buildProfitLossPdfDoc(QString businessName, QString currencySymbol, ProfitLossStatement statement)
{
    // The parameters are held by value, so they outlive this wait even if the caller's own strings
    // are gone.
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    StatementPageHead head;
    head.businessName = std::move(businessName);
    // A logo that is missing or cannot be decoded leaves the head without one; the statement is
    // still made.
    head.logo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    head.kind = QStringLiteral("Financial Statement");
    head.bandTitle = QStringLiteral("PROFIT & LOSS STATEMENT");
    // Converted to local time before the date is taken, or the day could be off: at UTC+5 a range
    // starting on 1 March at midnight is 28 February, 19:00, in UTC.
    head.bandRight = formatReportDate(statement.range.start.toLocalTime().date()) + QStringLiteral(" - ")
                    + formatReportDate(statement.range.end.toLocalTime().date());
    head.generatedOn = Clock::instance().now().date();
    head.gapAfter = 20;
    // The theme is taken here: the worker only reads the faces it names.
    ReportKit kit(reportTheme());
    // Everything the job needs is moved into it, so it stays valid while this coroutine is
    // suspended. The moved locals must not be read after this point.
    auto work = [kit = std::move(kit), head = std::move(head), symbol = std::move(currencySymbol), statement = std::move(statement)] {
        return profit_loss_document::pnlDocLayOut(kit, head, symbol, statement);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
