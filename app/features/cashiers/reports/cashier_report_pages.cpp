/*
 * Flows blocks of report content down A4 pages and closes each page with a footer. m_y is the next
 * free height on the last page, and m_pageEmpty tells whether a block has been placed there yet.
 * add() places a block whole where it can; one taller than a page goes through addAcrossPages(),
 * which picks each cut with cashierSliceEnd() and copies the items with placeCashierSlice().
 * finish() comes last, as the page count is known only then.
 */
#include "cashier_report_pages.h"

#include "core/utils/talvoro_logo.h"
#include "features/business/state/business_notifier.h"

#include <algorithm>
#include <numeric>

namespace tv {

namespace {

const QSizeF kCashierPageA4{595.28, 841.89};
constexpr qreal kCashierPageLogo = 14;
constexpr qreal kCashierPageFooterGap = 6;

ReportBlock cashierPageFooter(const ReportKit& kit, const QString& text, qreal width)
{
    // The label may use the width less the logo and an 8-point space, so a long text cannot run
    // into the logo.
    ReportBlock label = kit.text(text, ReportFontRole::regular, 8.5, kPdfGrey, width - kCashierPageLogo - 8);
    const qreal height = std::max(kCashierPageLogo, label.size.height());
    ReportBlock block;
    block.add(ReportImage{QRectF(0, (height - kCashierPageLogo) / 2, kCashierPageLogo, kCashierPageLogo), talvoroLogo(), 0, false, false});
    block.place(label, QPointF(width - label.size.width(), (height - label.size.height()) / 2));
    block.size = QSizeF(width, height);
    return block;
}

// Where a slice of a block from `top` may end at the latest `limit`: before the first line of
// text that would be cut, so a line is never halved between two pages.
qreal cashierSliceEnd(const ReportBlock& block, qreal top, qreal limit)
{
    qreal end = std::min(limit, block.size.height());
    // Moving the end up can cut a line that fitted before, so the scan repeats until nothing
    // moves. With the limit at 100, a run from 95 to 105 moves the end to 95; a neighbour from 90
    // to 97 is now cut and moves it to 90. The end only ever goes down, so the loop finishes.
    for (bool moved = true; moved;) {
        moved = false;
        for (const ReportItem& item : block.items) {
            const auto* run = std::get_if<ReportTextRun>(&item);
            if (run && run->box.top() > top && run->box.top() < end && run->box.bottom() > end + 0.01) {
                end = run->box.top();
                moved = true;
            }
        }
    }
    return end;
}

// The items of the block between top and end, moved by the offset: a text run or an image by
// where it starts, a rectangle or a line cut to the slice.
void placeCashierSlice(QList<ReportItem>& into, const ReportBlock& block, qreal top, qreal end, bool last, QPointF offset)
{
    // An item that starts right at the end belongs to the next slice, and the same tolerance on
    // both sides keeps it from being drawn twice. The last slice has no successor, so it takes
    // whatever remains.
    const auto within = [&](qreal y) { return y >= top - 0.01 && (y < end - 0.01 || last); };
    for (const ReportItem& item : block.items) {
        ReportItem piece = item;
        // A background is clipped, so a tall row keeps its colour on each page it crosses. A
        // rectangle of no height has nothing to clip and is placed by its top further down.
        if (auto* rect = std::get_if<ReportRect>(&piece); rect && rect->box.height() > 0) {
            const qreal from = std::max(rect->box.top(), top);
            const qreal to = std::min(rect->box.bottom(), end);
            if (to <= from + 0.01)
                continue;
            rect->box = QRectF(rect->box.left(), from, rect->box.width(), to - from);
        } else if (auto* line = std::get_if<ReportLine>(&piece)) {
            const qreal from = std::min(line->from.y(), line->to.y());
            const qreal to = std::max(line->from.y(), line->to.y());
            // A horizontal rule cannot be divided, so it goes to the one slice that holds its
            // height.
            if (from == to) {
                if (!within(from))
                    continue;
            } else {
                if (to <= top || from >= end)
                    continue;
                // A vertical rule: its part on this page.
                line->from.setY(std::clamp(line->from.y(), top, end));
                line->to.setY(std::clamp(line->to.y(), top, end));
            }
        } else if (!within(boundsOf(item).top())) {
            continue;
        }
        translateItem(piece, offset);
        into.append(std::move(piece));
    }
}

} // namespace

QString cashierReportBusinessName()
{
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    return active ? active->name : QString();
}

CashierReportPages::CashierReportPages(ReportKit kit, QString footerTemplate) : m_kit(std::move(kit)), m_footer(std::move(footerTemplate))
{
    // Measures a sample footer to learn the height to keep free on every page. This uses m_kit and
    // m_footer, so both must be set first.
    m_footerHeight = cashierPageFooter(m_kit, m_footer.arg(1).arg(1), width()).size.height() + kCashierPageFooterGap;
    m_pages.append(ReportPage{});
    m_y = kMargin;
}

qreal CashierReportPages::width() const
{
    return kCashierPageA4.width() - 2 * kMargin;
}

// The lowest point content may reach: page height less the bottom margin, the footer and the gap
// above it.
qreal CashierReportPages::bottom() const
{
    return kCashierPageA4.height() - kMargin - m_footerHeight;
}

void CashierReportPages::add(const ReportBlock& block)
{
    const qreal pageRoom = bottom() - kMargin;
    if (block.size.height() > pageRoom) {
        addAcrossPages(block);
        return;
    }
    // An empty page is never left behind for a new one, so no blank page appears before the first
    // block.
    if (!m_pageEmpty && m_y + block.size.height() > bottom()) {
        m_pages.append(ReportPage{});
        m_y = kMargin;
    }
    ReportBlock placed;
    placed.place(block, QPointF(kMargin, m_y));
    m_pages.last().items.append(std::move(placed.items));
    m_y += block.size.height();
    m_pageEmpty = false;
}

void CashierReportPages::addAcrossPages(const ReportBlock& block)
{
    // A bill of hundreds of lines: its row runs on over the pages it needs, cut between lines.
    qreal top = 0;
    while (top < block.size.height() - 0.01) {
        // The limit is the room left on this page, measured in the block's own coordinates. With
        // 90 points left and top at 0, the slice ends at 90 or sooner.
        qreal end = cashierSliceEnd(block, top, top + bottom() - m_y);
        if (end <= top + 0.01) {
            // Nothing fits in what is left here, so the same slice is tried again on a fresh page.
            // Marking that page empty prevents a second retry.
            if (!m_pageEmpty) {
                m_pages.append(ReportPage{});
                m_y = kMargin;
                m_pageEmpty = true;
                continue;
            }
            // A single line taller than a page: cut anyway rather than never end.
            end = std::min(block.size.height(), top + bottom() - m_y);
        }
        const bool last = end >= block.size.height() - 0.01;
        // The offset brings the slice's top to m_y: a slice from 90 on a new page moves by 24 - 90
        // = -66 and starts at the margin.
        placeCashierSlice(m_pages.last().items, block, top, end, last, QPointF(kMargin, m_y - top));
        m_y += end - top;
        m_pageEmpty = false;
        top = end;
        if (!last) {
            m_pages.append(ReportPage{});
            m_y = kMargin;
            m_pageEmpty = true;
        }
    }
}

void CashierReportPages::gap(qreal points)
{
    // A gap at the foot of a page is not carried over to the next one.
    m_y = std::min(m_y + points, bottom());
}

// Builds the row as a block without placing it; the caller passes it to add(). Texts are measured
// first, since the tallest sets the height for all: a text 10 points high gives a row of 18 with
// the padding.
ReportBlock CashierReportPages::row(const QList<CashierReportCell>& cells, const QList<int>& weights, ReportFontRole role, qreal points,
                                    const QColor& background) const
{
    constexpr qreal padX = 4;
    constexpr qreal padY = 4;
    const QList<qreal> widths = ReportKit::cellWidths(int(cells.size()), weights, width());
    QList<ReportBlock> texts;
    qreal tallest = 0;
    for (int i = 0; i < cells.size(); ++i) {
        // At least 1 point wide, so a very narrow column never asks for a zero or negative text
        // width.
        texts.append(m_kit.text(cells[i].text, role, points, cells[i].color, std::max<qreal>(1, widths[i] - 2 * padX)));
        tallest = std::max(tallest, texts.last().size.height());
    }
    ReportBlock block;
    // The background goes in before the texts so that they are drawn over it.
    block.add(ReportRect{QRectF(0, 0, width(), tallest + 2 * padY), background});
    qreal x = 0;
    for (int i = 0; i < texts.size(); ++i) {
        block.place(texts[i], QPointF(x + padX, padY));
        x += widths[i];
    }
    block.add(ReportLine{QPointF(0, tallest + 2 * padY), QPointF(width(), tallest + 2 * padY), QColor(0xE2, 0xE8, 0xF0), 0.4});
    block.size = QSizeF(width(), tallest + 2 * padY);
    return block;
}

// Draws the footers now that the count is final, then moves the pages out. The object holds no
// page afterwards, so add() must not follow.
ReportDocument CashierReportPages::finish(const QString& title)
{
    ReportDocument doc;
    doc.pageSize = kCashierPageA4;
    doc.theme = m_kit.theme();
    doc.title = title;
    const int count = int(m_pages.size());
    for (int i = 0; i < count; ++i) {
        const ReportBlock footer = cashierPageFooter(m_kit, m_footer.arg(i + 1).arg(count), width());
        ReportBlock placed;
        // Placed by its own height, so the footer's lower edge rests on the bottom margin.
        placed.place(footer, QPointF(kMargin, kCashierPageA4.height() - kMargin - footer.size.height()));
        m_pages[i].items.append(std::move(placed.items));
    }
    doc.pages = std::move(m_pages);
    m_pages.clear();
    return doc;
}

} // namespace tv
