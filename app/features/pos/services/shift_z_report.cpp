/*
 * Turns a shift and its bills into a printable roll, first as one unbroken strip, then as pages.
 * layOutShiftZReport stacks texts, rows and rules on a Roll, which tracks the height reached and
 * the heights where a cut may fall. Once the last piece is on, pageRoll picks page spans from
 * those heights and moves the pieces onto pages. shiftReportFigures supplies the returns and the
 * expected cash, stored or worked out by whether the shift is open. shiftZReportPaper runs layout
 * and painting in the background, and shiftZReportPdf passes on just its bytes.
 */
#include "shift_z_report.h"

#include "features/pos/services/shift_amount_text.h"
#include "features/pos/services/shift_bills.h"

#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/utils/talvoro_logo.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

#include <cmath>
#include <type_traits>
#include <variant>
#include <vector>

namespace tv {

namespace {

const QColor kFooterGrey = QColor::fromRgbF(0.38, 0.38, 0.38);

// Stacks pieces down the roll, each over the full width.
class Roll {
public:
    Roll(const ReportKit& kit, qreal width) : m_kit(kit), m_width(width) {}

    void space(qreal points) { m_y += points; }
    // Starts the piece at the height reached and makes its lower edge a place to cut. Spaces,
    // images, dividers and the footer move the height without adding a cut, so none is offered
    // between the logo and the first text.
    void put(const ReportBlock& block, qreal left = 0)
    {
        m_block.place(block, QPointF(left, m_y));
        m_y += block.size.height();
        m_cuts.push_back(m_y);
    }
    void centred(const QString& text, ReportFontRole role, qreal points, const QColor& color = Qt::black)
    {
        ReportBlock block = m_kit.text(text, role, points, color, m_width);
        // Each run is centred by its own box width, so runs of different widths share the same
        // middle: a 100 pt run on a 192 pt roll starts at 46.
        for (ReportItem& item : block.items)
            if (auto* run = std::get_if<ReportTextRun>(&item))
                run->box.moveLeft((m_width - run->box.width()) / 2);
        put(block);
    }
    // A label at the left, its value at the right; the label gives way to the value.
    void row(const QString& label, const QString& value, ReportFontRole role = ReportFontRole::regular, qreal points = 8.5, qreal pad = 2)
    {
        space(pad);
        // The value is measured first because the label's width is what it leaves, less a 6 pt gap
        // and never under 20 pt. On a 192 pt roll a 60 pt value leaves the label 126 pt.
        const ReportBlock right = m_kit.text(value, role, points, Qt::black, m_width);
        const ReportBlock left = m_kit.text(label, role, points, Qt::black, std::max<qreal>(20, m_width - right.size.width() - 6));
        ReportBlock line;
        line.place(left, QPointF(0, 0));
        line.place(right, QPointF(m_width - right.size.width(), 0));
        // The taller side sets the height, so a label that wraps pushes the next row down.
        line.size = QSizeF(m_width, std::max(left.size.height(), right.size.height()));
        put(line);
        space(pad);
    }
    void divider()
    {
        space(3);
        m_block.add(ReportLine{QPointF(0, m_y), QPointF(m_width, m_y), QColor(0x9E, 0x9E, 0x9E), 0.5});
        space(3);
    }
    void image(const QImage& picture, QSizeF size, qreal radius, bool cover)
    {
        m_block.add(ReportImage{QRectF(QPointF((m_width - size.width()) / 2, m_y), size), picture, radius, false, cover});
        m_y += size.height();
    }
    void footer(const QString& label)
    {
        // The 17 pt held back are the 12 pt logo and the 5 pt gap. Logo, gap and text are centred
        // as one group: a 100 pt text makes 117 pt, which starts at 37.5 on a 192 pt roll.
        const ReportBlock text = m_kit.text(label, ReportFontRole::regular, 8, kFooterGrey, m_width - 17);
        const qreal whole = 12 + 5 + text.size.width();
        const qreal left = (m_width - whole) / 2;
        const qreal height = std::max<qreal>(12, text.size.height());
        m_block.add(ReportImage{QRectF(left, m_y + (height - 12) / 2, 12, 12), talvoroLogo(), 0, false, false});
        m_block.place(text, QPointF(left + 17, m_y + (height - text.size.height()) / 2));
        m_y += height;
    }
    qreal height() const { return m_y; }
    const ReportBlock& block() const { return m_block; }
    // Where the roll may be cut: below each piece put on it, in order.
    const std::vector<qreal>& cuts() const { return m_cuts; }

private:
    // Held by reference, so the kit must outlive the roll.
    const ReportKit& m_kit;
    qreal m_width;
    qreal m_y = 0;
    ReportBlock m_block;
    std::vector<qreal> m_cuts;
};

// The upper edge decides which page an item goes to. A line has two ends and no box, so the higher
// end counts; an item type with neither form would not compile here.
qreal topOf(const ReportItem& item)
{
    return std::visit(
        [](const auto& piece) -> qreal {
            using Piece = std::decay_t<decltype(piece)>;
            if constexpr (std::is_same_v<Piece, ReportLine>)
                return std::min(piece.from.y(), piece.to.y());
            else
                return piece.box.top();
        },
        item);
}

// The roll as pages of one size: a single page as tall as its contents, or, past the height a PDF
// reader takes, as few pages of equal height as hold it, each cut below a piece (never through a
// line of text) and continued on the next.
void pageRoll(ReportDocument& doc, const Roll& roll)
{
    const qreal usable = kShiftRollPageMaxPt - 2 * kShiftRollMarginPt;
    const qreal total = roll.height();
    std::vector<std::pair<qreal, qreal>> spans;
    if (total <= usable) {
        spans.emplace_back(0, total);
    } else {
        const std::vector<qreal>& cuts = roll.cuts();
        // The largest distance between neighbouring cuts, the first measured from the top: cuts at
        // 12, 30 and 41 give 18. Spaces and dividers between pieces are part of it.
        qreal tallest = 0;
        for (size_t i = 0; i < cuts.size(); ++i)
            tallest = std::max(tallest, cuts[i] - (i ? cuts[i - 1] : 0));
        // Aimed at an even share, with room for the piece that straddles it.
        const int pages = int(std::ceil(total / usable));
        // For a 20,000 pt roll, pages is 2 and the even share 10,000. With a tallest step of 15
        // the reach is 10,015, so some cut lies between 10,000 and 10,015 and the rest fits the
        // second page. With a reach of exactly 10,000 the first cut could fall short and leave a
        // sliver for a third page.
        const qreal reach = std::min(usable, total / pages + tallest);
        qreal start = 0;
        while (total - start > reach) {
            // Cuts are in rising order, so the last one that passes the test is the furthest
            // within reach. If none passes, end stays at start, which the check after the loop
            // relies on.
            qreal end = start;
            for (const qreal cut : cuts)
                if (cut > start && cut - start <= reach)
                    end = cut;
            // A single piece taller than a page: cut through it rather than loop.
            if (end <= start)
                end = start + reach;
            spans.emplace_back(start, end);
            start = end;
        }
        // The loop ends only when the remainder is within reach, so this span fits too and carries
        // the footer.
        spans.emplace_back(start, total);
    }
    qreal height = 0;
    // The tallest span sizes every page, since the document has one page size; shorter spans leave
    // blank paper below.
    for (const auto& [from, to] : spans)
        height = std::max(height, to - from);
    doc.pageSize = QSizeF(kShiftRollWidthPt, std::ceil(height + 2 * kShiftRollMarginPt));
    for (const auto& [from, to] : spans) {
        ReportBlock piece;
        for (const ReportItem& item : roll.block().items) {
            // An item goes to the page its top lies on. The 0.01 slack absorbs rounding, so a
            // piece starting exactly at a cut goes to the page after it and not to both. The last
            // span has no lower limit, so nothing at the very end is lost.
            const qreal top = topOf(item);
            if (top >= from - 0.01 && (top < to - 0.01 || to >= total))
                piece.add(item);
        }
        ReportBlock placed;
        // Moves the span's start to the top margin: with a span from 10,000, an item at 10,020
        // lands 20 pt below the margin.
        placed.place(piece, QPointF(kShiftRollMarginPt, kShiftRollMarginPt - from));
        ReportPage page;
        page.items = placed.items;
        doc.pages.append(std::move(page));
    }
}

QString rollTime(const QDateTime& at, const QString& format)
{
    // The C locale keeps month names and AM/PM in English whatever the report's language; the time
    // itself is shown in the machine's zone.
    return QLocale::c().toString(at.toLocalTime(), format);
}

} // namespace

ShiftReportFigures shiftReportFigures(const PosShiftModel& shift, const QList<InvoiceModel>& bills, const QDateTime& now)
{
    ShiftReportFigures f;
    if (!shift.isOpen()) {
        f.returns = shift.returnsTotal;
        f.expectedCash = shift.expectedCash;
        f.countedCash = shift.closingCash;
        f.difference = shift.cashDifference;
        return f;
    }
    // The copy carries the raised returns into computedExpectedCash() and leaves the caller's
    // shift as it was. If the bills show 300 of refunds and the shift booked 200, returns are 300;
    // had it booked 400, they stay 400. Counted cash and difference stay empty.
    PosShiftModel seen = shift;
    seen.returnsTotal = computeShiftEffectiveReturns(shift, bills, now);
    f.returns = seen.returnsTotal;
    f.expectedCash = seen.computedExpectedCash();
    return f;
}

ReportDocument layOutShiftZReport(const ReportKit& kit, const ShiftZReportInput& in)
{
    const auto words = [&in](const QString& text) { return translate(in.locale, text); };
    const QString& symbol = in.currencySymbol;
    const PosShiftModel& shift = in.shift;
    // 78 mm less 5 mm on either side: 68 mm, about 192.8 pt.
    const qreal width = kShiftRollWidthPt - 2 * kShiftRollMarginPt;
    Roll roll(kit, width);

    if (in.logo && !in.logo->isNull()) {
        roll.image(*in.logo, QSizeF(28, 28), 6, true);
        roll.space(4);
    }
    const QString name = in.businessName.trimmed();
    roll.centred(name.isEmpty() ? QStringLiteral("Talvoro") : name, ReportFontRole::bold, 12);
    if (!in.businessPhone.trimmed().isEmpty())
        roll.centred(in.businessPhone.trimmed(), ReportFontRole::regular, 8);
    if (!in.businessAddress.trimmed().isEmpty())
        roll.centred(in.businessAddress.trimmed(), ReportFontRole::regular, 7.5);
    roll.space(3);
    roll.centred(words(QStringLiteral("SHIFT Z-REPORT")), ReportFontRole::bold, 10);
    roll.divider();

    const QString stamp = QStringLiteral("dd MMM yy, hh:mm AP");
    roll.row(words(QStringLiteral("Counter")), shift.registerName);
    const QString cashier = shift.cashierName.value_or(QString()).trimmed();
    roll.row(words(QStringLiteral("Cashier")), cashier.isEmpty() ? words(QStringLiteral("Owner")) : cashier);
    roll.row(words(QStringLiteral("Opened")), rollTime(shift.openedAt, stamp));
    if (shift.closedAt)
        roll.row(words(QStringLiteral("Closed")), rollTime(*shift.closedAt, stamp));
    roll.divider();

    const ShiftReportFigures figures = shiftReportFigures(shift, in.bills, in.now);
    roll.row(words(QStringLiteral("Opening Cash")), shiftAmountText(symbol, shift.openingCash));
    roll.row(words(QStringLiteral("Cash Sales")), shiftAmountText(symbol, shift.cashSales));
    roll.row(words(QStringLiteral("Card Sales")), shiftAmountText(symbol, shift.cardSales));
    roll.row(words(QStringLiteral("Online Sales")), shiftAmountText(symbol, shift.onlineSales));
    roll.row(words(QStringLiteral("Credit / Udhar")), shiftAmountText(symbol, shift.creditSales));
    roll.row(words(QStringLiteral("Returns")), shiftMinusText(symbol, figures.returns));
    roll.row(words(QStringLiteral("Cash In Drops")), shiftPlusText(symbol, shift.cashInDrops));
    roll.row(words(QStringLiteral("Cash Out Drops")), shiftMinusText(symbol, shift.cashOutDrops));
    roll.divider();
    roll.row(words(QStringLiteral("Expected Cash")), shiftAmountText(symbol, figures.expectedCash), ReportFontRole::bold);
    // An open shift has neither figure, so both rows drop out together.
    if (figures.countedCash && figures.difference) {
        roll.row(words(QStringLiteral("Counted Cash")), shiftAmountText(symbol, *figures.countedCash), ReportFontRole::bold);
        roll.row(words(QStringLiteral("Difference")), shiftAmountText(symbol, *figures.difference), ReportFontRole::bold);
    }

    if (!in.bills.isEmpty()) {
        roll.divider();
        roll.put(kit.text(words(QStringLiteral("BILL RECORDS (%1)")).arg(in.bills.size()), ReportFontRole::bold, 8.5, Qt::black, width));
        roll.space(3);
        for (const InvoiceModel& bill : in.bills) {
            // The same test as in billRefund(): a bill made from another one, or one marked
            // returned, prints in its minus form.
            const bool isReturn = bill.returnedFromInvoiceId || bill.status == InvoiceStatus::returned;
            const Money net = bill.effectiveNetTotal();
            const QString amount = isReturn ? shiftMinusText(symbol, net) : shiftAmountText(symbol, net);
            const QString left = bill.invoiceNumber + QStringLiteral(" (") + rollTime(bill.createdAt, QStringLiteral("hh:mm AP")) +
                                 QStringLiteral(" • ") + bill.paymentMethodText() + u')';
            // Laid out as in Roll::row(), but by hand, because row() has one font role for both
            // sides and here only the amount is bold.
            const ReportBlock right = kit.text(amount, ReportFontRole::bold, 7.5, Qt::black, width);
            const ReportBlock label = kit.text(left, ReportFontRole::regular, 7.5, Qt::black, std::max<qreal>(20, width - right.size.width() - 6));
            ReportBlock line;
            line.place(label, QPointF(0, 0));
            line.place(right, QPointF(width - right.size.width(), 0));
            line.size = QSizeF(width, std::max(label.size.height(), right.size.height()));
            roll.space(1.5);
            roll.put(line);
            roll.space(1.5);
        }
    }
    roll.space(10);
    roll.footer(words(QStringLiteral("Powered by: Talvoro POS")));

    ReportDocument doc;
    doc.theme = kit.theme();
    doc.title = kShiftReportJobName;
    // Must come last: the spans depend on the finished height, and the page size is set there.
    pageRoll(doc, roll);
    return doc;
}

QCoro::Task<ShiftZReportPaper> shiftZReportPaper(ShiftZReportInput input)
{
    // The bundled faces only: nothing is fetched, so the report prints offline and Urdu names draw.
    auto work = [kit = ReportKit(reportTheme()), input = std::move(input)] {
        const ReportDocument doc = layOutShiftZReport(kit, input);
        return ShiftZReportPaper{ReportPainter::toPdf(doc), doc.pageSize.height()};
    };
    // The work owns its kit and input, so it does not lean on the caller's objects while it runs.
    ShiftZReportPaper paper = co_await runInBackground(std::move(work));
    co_return paper;
}

QCoro::Task<QByteArray> shiftZReportPdf(ShiftZReportInput input)
{
    QCoro::Task<ShiftZReportPaper> making = shiftZReportPaper(std::move(input));
    ShiftZReportPaper paper = co_await std::move(making);
    co_return std::move(paper.pdf);
}

} // namespace tv
