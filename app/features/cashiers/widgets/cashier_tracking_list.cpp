/*
 * Paints a scrolling list of day cards and turns mouse and key input into opened bills. setGroups
 * stores the days and relayout gives each a Placed box, from estimated chip widths until
 * measureSight puts measured ones in for the days on screen. m_groups, m_placed and m_measured run
 * in parallel by day index, so they must be reset together. Tops are in content coordinates and
 * ascend, which lets painting and hit testing find a day by binary search; the scroll value is
 * subtracted when painting and added when hit testing. Boxes are built left to right and mirrored
 * last.
 */
#include "cashier_tracking_list.h"

#include "features/cashiers/reports/cashier_tracking_rows.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tv {

namespace {

constexpr int kListCardGap = 12;
constexpr int kListPad = 12;
constexpr int kListChipHeight = 26;
constexpr int kListChipGap = 6;
constexpr int kListChipPad = 10;
constexpr int kListDivider = 13;
// Every bill row has this fixed height, so rowRect, hitAt and paintGroup can find a row by
// arithmetic alone. A row that grew with its text would break all three.
constexpr int kListRowHeight = 64;
constexpr int kListBadge = 36;
constexpr int kListBottomPad = 6;

const QColor kListGreen{0x16, 0xA3, 0x4A};
const QColor kListOrange{0xEA, 0x58, 0x0C};
const QColor kListRed{0xDC, 0x26, 0x26};
const QColor kListLightRed{0xEF, 0x6B, 0x6B};

QFont listBold(QFont font)
{
    font.setBold(true);
    return font;
}

// The floor of 7 points matters because paintRow applies this twice for the RETURN tag: 9 points
// become 8 and then 7, while 7.5 stops at 7 both times.
QFont listSmaller(QFont font)
{
    font.setPointSizeF(std::max<qreal>(7, font.pointSizeF() - 1));
    return font;
}

QString listBillsAndNet(int bills, Money net, const QString& symbol)
{
    // The template is translated before the figures go in, so the lookup text stays the same
    // whatever the numbers are.
    return translate(QStringLiteral("%1 bills • %2")).arg(bills).arg(cashierWholeAmount(symbol, net));
}

QString listReturnsPart(int count, Money total, const QString& symbol)
{
    return translate(QStringLiteral("%1 ret (%2)")).arg(count).arg(cashierMinusAmount(symbol, total));
}

QString listChipValue(const CashierDayBreakdown& day, const QString& symbol)
{
    QString value = translate(QStringLiteral("%1 bills (%2)")).arg(day.billCount).arg(cashierWholeAmount(symbol, day.netSales));
    // A day without returns gets no returns part at all, rather than a "0 ret" one.
    if (day.returnCount >= 1)
        value += QStringLiteral(" • ") + listReturnsPart(day.returnCount, day.returnsTotal, symbol);
    return value;
}

// The text on at most `lines` lines of the width, the last cut with an ellipsis.
QStringList listLinesOf(const QFont& font, const QString& text, int width, int lines)
{
    // The layout breaks the text at the given width, and start keeps where the last line began.
    // The caller must ask for at least one line, since out.last() needs an entry.
    QStringList out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        start = line.textStart();
        out.append(text.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    // Text is left over when the last line ends before the trimmed text does. With two lines, 90
    // characters and a second line covering 40 to 78, 78 < 90, so everything from 40 on is elided
    // into that line.
    if (out.size() == lines && start + out.last().size() < text.trimmed().size()) {
        const QFontMetrics fm(font);
        out.last() = fm.elidedText(text.mid(start).trimmed(), Qt::ElideRight, width);
    }
    return out;
}

} // namespace

CashierTrackingList::CashierTrackingList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("cashierTrackingList");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events come only while a button is held, and rows would not light up
    // under a bare pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(translate(QStringLiteral("Bills day by day")));
    // Colours are read from KitTheme at each paint, so a theme change needs a repaint but no new
    // layout.
    KitTheme::follow(this, [this] { viewport()->update(); });
}

void CashierTrackingList::setGroups(QList<WholeTrackingDateGroup> groups, QList<CashierAllocationModel> allocations, QString symbol)
{
    m_groups = std::move(groups);
    m_allocations = std::move(allocations);
    m_symbol = std::move(symbol);
    // Hover and current row are indexes into the old days; kept, they could point at another bill
    // or past the end.
    m_hover = {};
    m_current = {};
    // One empty entry per day marks them all as unmeasured. This has to come before relayout,
    // because place reads m_measured by day index.
    m_measured.assign(std::size_t(m_groups.size()), std::nullopt);
    relayout();
}

QString CashierTrackingList::headText(int group) const
{
    const WholeTrackingDateGroup& g = m_groups.at(group);
    QString text = listBillsAndNet(g.billCount, g.netSales, m_symbol);
    if (g.returnCount >= 1)
        text += QStringLiteral(" • ") + listReturnsPart(g.returnCount, g.returnsTotal, m_symbol);
    return text;
}

QStringList CashierTrackingList::chipTexts(int group) const
{
    QStringList chips;
    for (const auto& [name, day] : m_groups.at(group).cashiers)
        chips.append(name + QStringLiteral(": ") + listChipValue(day, m_symbol));
    return chips;
}

CashierTrackingList::RowTexts CashierTrackingList::rowTexts(int group, int row) const
{
    const CashierBill& bill = *m_groups.at(group).invoices.at(std::size_t(row));
    // The badge letter and the title both come from the normalized name, so they agree with each
    // other. An empty name would give an empty badge, as left(1) of nothing is nothing.
    const QString cashier = normalizeReportCashierName(bill.cashierName);
    RowTexts texts;
    texts.flagged = cashierBillFlagged(bill);
    texts.badge = cashier.left(1).toUpper();
    texts.title = cashierTimeText(bill.createdAt) + QStringLiteral(" • ") + cashierNameBeforeFigures(cashier, isRightToLeft()) + QStringLiteral(" • ")
                  + bill.invoiceNumber;
    texts.subtitle = translate(resolveInvoiceSlotLabel(bill, m_allocations));
    const QString items = cashierBillItemText(bill, shownLocale());
    // The separator is added only together with item text, so a bill without any does not end in a
    // stray bullet.
    if (!items.isEmpty())
        texts.subtitle += QStringLiteral(" • ") + items;
    texts.amount = cashierBillAmount(bill, m_symbol);
    return texts;
}

QRect CashierTrackingList::revealRow(int group, int row)
{
    QScrollBar* bar = verticalScrollBar();
    measureSight();
    // Scrolling to a row brings unmeasured days into sight, and measuring them can move the row
    // again, so its place is read afresh on each try. The limit of four also ends the loop when
    // the viewport is shorter than a row and the test can never pass.
    for (int tries = 0; tries < 4; ++tries) {
        const QRect r = rowRect(group, row);
        const int scroll = bar->value();
        if (r.top() >= scroll && r.bottom() <= scroll + viewport()->height())
            break;
        // The row lands one card gap below the top edge, whether it was above or below the view.
        // The bar clamps the value, so rows near the end of the list simply sit lower.
        bar->setValue(std::max(0, r.top() - kListCardGap));
        measureSight();
    }
    return visual(rowRect(group, row).translated(0, -bar->value()));
}

int CashierTrackingList::cardWidth() const
{
    return std::max(1, viewport()->width());
}

CashierTrackingList::Measured CashierTrackingList::measure(int group) const
{
    // These must be the same fonts paintGroup draws with: bold date, plain figures, and chips one
    // point smaller with a bold value. A font changed in one place only would leave texts cut or
    // boxes too wide.
    const QFont bold = listBold(font());
    const QFont chipFont = listSmaller(font());
    const QFontMetrics chipMetrics(chipFont);
    const QFontMetrics chipBold(listBold(chipFont));
    const WholeTrackingDateGroup& g = m_groups[group];
    Measured m;
    m.dateWidth = QFontMetrics(bold).horizontalAdvance(g.dateLabel);
    m.figuresWidth = QFontMetrics(font()).horizontalAdvance(headText(group));
    // A chip is its plain label, its bold value, padding on both sides and 2 spare pixels: a label
    // of 60 and a value of 110 give 60 + 110 + 20 + 2 = 192.
    for (const auto& [name, day] : g.cashiers)
        m.chipWidths.append(chipMetrics.horizontalAdvance(name + QStringLiteral(": ")) + chipBold.horizontalAdvance(listChipValue(day, m_symbol))
                            + 2 * kListChipPad + 2);
    return m;
}

CashierTrackingList::Placed CashierTrackingList::place(int group) const
{
    const int inner = cardWidth() - 2 * kListPad;
    const int headLine = QFontMetrics(listBold(font())).height() + 6;
    const WholeTrackingDateGroup& g = m_groups[group];
    const std::optional<Measured>& measured = m_measured[group];
    // Until a day comes into sight its chips are taken at a typical width: measuring every
    // chip of years of days would hold the window for long.
    const int typical = QFontMetrics(listSmaller(font())).averageCharWidth() * 24 + 2 * kListChipPad;
    Placed placed;
    placed.exact = measured.has_value();
    // An unmeasured day is taken as not wrapping. Once measured, the date, a gap of 16 and the
    // figures must fit inside the card: 120 + 16 + 230 = 366 fits in 376 and stays on one line.
    placed.headWraps = measured && measured->dateWidth + 16 + measured->figuresWidth > inner;
    int cursorY = kListPad + headLine * (placed.headWraps ? 2 : 1) + 4;
    int x = 0;
    for (int i = 0; i < g.cashiers.size(); ++i) {
        // Capping at the inner width keeps a very long name inside the card; paintGroup then
        // elides the texts. The estimate adds one average character per letter of the name to the
        // typical width.
        const int w = std::min(inner, measured ? measured->chipWidths[i] : typical + QFontMetrics(font()).averageCharWidth() * int(g.cashiers[i].first.size()));
        if (x > 0 && x + w > inner) {
            x = 0;
            cursorY += kListChipHeight + kListChipGap;
        }
        placed.chips.append(QRect(kListPad + x, cursorY, w, kListChipHeight));
        x += w + kListChipGap;
    }
    // cursorY is still at the top of the last chip line here, so that line's height is added once.
    // A day without cashiers adds nothing.
    if (!placed.chips.isEmpty())
        cursorY += kListChipHeight;
    placed.headHeight = cursorY + kListDivider;
    // With a head line of 22, one line of chips and three bills, the head is 12 + 22 + 4 + 26 + 13
    // = 77 and the card 77 + 3 * 64 + 6 = 275.
    placed.height = placed.headHeight + int(g.invoices.size()) * kListRowHeight + kListBottomPad;
    return placed;
}

// Places all days from scratch, one below the other. Days already in m_measured come out exact
// again, so a resize does not measure their texts anew.
void CashierTrackingList::relayout()
{
    m_placed.clear();
    m_placed.reserve(m_groups.size());
    int y = 0;
    for (int g = 0; g < m_groups.size(); ++g) {
        Placed placed = place(g);
        placed.top = y;
        y += placed.height + kListCardGap;
        m_placed.append(std::move(placed));
    }
    // The gap after the last card is taken off: two cards of 275 end with y at 574, and the
    // content is 562 high.
    m_totalHeight = m_groups.isEmpty() ? 0 : y - kListCardGap;
    updateScrollBar();
    viewport()->update();
}

void CashierTrackingList::measureSight()
{
    QScrollBar* bar = verticalScrollBar();
    // Measuring a day may move those below it; the loop ends once every day in sight is exact.
    for (bool moved = true; moved;) {
        moved = false;
        const int scroll = bar->value();
        const int bottom = scroll + viewport()->height();
        // upper_bound finds the first day starting below the scroll position; the one before it is
        // the day that covers the top edge.
        auto it = std::upper_bound(m_placed.begin(), m_placed.end(), scroll, [](int v, const Placed& pl) { return v < pl.top; });
        if (it != m_placed.begin())
            --it;
        for (; it != m_placed.end() && it->top <= bottom; ++it) {
            if (it->exact)
                continue;
            const int g = int(std::distance(m_placed.begin(), it));
            m_measured[g] = measure(g);
            Placed placed = place(g);
            placed.top = it->top;
            const int delta = placed.height - it->height;
            *it = std::move(placed);
            // An unchanged height moves no other day, so this pass can go on. Otherwise the tops,
            // the bar and the visible range have changed, and the search starts again from the top
            // edge. Each restart leaves one more day exact, so the loop must end.
            if (delta == 0)
                continue;
            for (auto below = it + 1; below != m_placed.end(); ++below)
                below->top += delta;
            m_totalHeight += delta;
            // The new range has to be set before the value below; with the old maximum, a scroll
            // position near the end would be clamped short of scroll + delta.
            updateScrollBar();
            // A day that starts above the top keeps what is in sight where it was.
            if (it->top < scroll)
                bar->setValue(scroll + delta);
            moved = true;
            break;
        }
    }
}

void CashierTrackingList::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // A list shorter than the viewport gets the range 0 to 0. Content of 562 in a viewport of 400
    // scrolls up to 162. A value beyond a shrunken range is pulled back by the bar.
    bar->setRange(0, std::max(0, m_totalHeight - viewport()->height()));
}

// The box is in content coordinates, before scrolling and mirroring. For a day that is not yet
// exact it rests on an estimated head height and estimated days above, so measureSight should run
// before it is relied on.
QRect CashierTrackingList::rowRect(int group, int row) const
{
    const Placed& placed = m_placed.at(group);
    return QRect(0, placed.top + placed.headHeight + row * kListRowHeight, cardWidth(), kListRowHeight);
}

void CashierTrackingList::drawAt(QPainter& p, const QRect& logical, Qt::Alignment align, const QString& text) const
{
    // Each text keeps its own reading order (an English amount in the Urdu layout still reads
    // "-Rs. 500"); only its place and its side follow the layout.
    Qt::Alignment side = align & Qt::AlignHorizontal_Mask;
    if (isRightToLeft() && side == Qt::AlignLeft)
        side = Qt::AlignRight;
    else if (isRightToLeft() && side == Qt::AlignRight)
        side = Qt::AlignLeft;
    // AlignAbsolute stops Qt from swapping left and right itself for right-to-left text. The side
    // was already swapped above, so a second swap would undo it. Centred text passes through
    // unchanged.
    p.drawText(visual(logical), int(side | (align & Qt::AlignVertical_Mask) | Qt::AlignAbsolute), text);
}

QRect CashierTrackingList::visual(const QRect& logical) const
{
    if (!isRightToLeft())
        return logical;
    // In a viewport 400 wide, a box at x 12 and 36 wide moves to 400 - 12 - 36 = 352. Heights and
    // vertical places stay as they are.
    return QRect(viewport()->width() - logical.x() - logical.width(), logical.y(), logical.width(), logical.height());
}

CashierTrackingList::Hit CashierTrackingList::hitAt(const QPoint& viewportPos) const
{
    // Only the height counts: rows span the full width, so mirroring makes no difference to a hit.
    const int y = viewportPos.y() + verticalScrollBar()->value();
    auto after = std::upper_bound(m_placed.begin(), m_placed.end(), y, [](int v, const Placed& p) { return v < p.top; });
    if (after == m_placed.begin())
        return {};
    const int group = int(std::distance(m_placed.begin(), after)) - 1;
    const Placed& placed = m_placed[group];
    const int inRows = y - placed.top - placed.headHeight;
    // The head has to be ruled out before dividing, because integer division rounds towards zero:
    // 10 pixels above the first row would give -10 / 64 = 0 and hit row 0.
    if (inRows < 0)
        return {};
    const int row = inRows / kListRowHeight;
    // The bottom padding and the gap after a card fall here: 6 + 12 = 18 pixels are less than one
    // row, so they give the index just past the last bill.
    if (row >= int(m_groups[group].invoices.size()))
        return {};
    return {group, row};
}

void CashierTrackingList::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    // The painter would otherwise take the widget's direction for its texts; Auto lets each text
    // set its own.
    p.setLayoutDirection(Qt::LayoutDirectionAuto);
    // Measuring may move the scroll bar, so it has to finish before the scroll value is read for
    // the sight and the translation.
    measureSight();
    const int scroll = verticalScrollBar()->value();
    const QRect sight(0, scroll, viewport()->width(), viewport()->height());
    auto first = std::upper_bound(m_placed.begin(), m_placed.end(), sight.top(), [](int v, const Placed& pl) { return v < pl.top; });
    if (first != m_placed.begin())
        --first;
    // From here on everything is painted in content coordinates, the same ones m_placed and sight
    // use.
    p.translate(0, -scroll);
    for (auto it = first; it != m_placed.end() && it->top <= sight.bottom(); ++it)
        paintGroup(p, int(std::distance(m_placed.begin(), it)), sight);
}

void CashierTrackingList::paintGroup(QPainter& p, int group, const QRect& sight) const
{
    const ThemeColors& c = KitTheme::colors();
    const Placed& placed = m_placed[group];
    const WholeTrackingDateGroup& g = m_groups[group];
    const int width = cardWidth();
    const QRect card(0, placed.top, width, placed.height);
    p.setPen(QPen(c.fieldBorder, 1));
    p.setBrush(c.card);
    p.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    // A long day scrolled down to its rows has its head above the view, and the head's text work
    // is then skipped.
    if (placed.top + placed.headHeight >= sight.top()) {
        const QFont bold = listBold(font());
        const int headLine = QFontMetrics(bold).height() + 6;
        const int inner = width - 2 * kListPad;
        const QRect dateBox(kListPad, placed.top + kListPad, inner, headLine);
        p.setFont(bold);
        p.setPen(c.bodyLarge);
        drawAt(p, dateBox, Qt::AlignLeft | Qt::AlignVCenter, g.dateLabel);
        const QRect figuresBox = placed.headWraps ? dateBox.translated(0, headLine) : dateBox;
        p.setFont(font());
        p.setPen(g.returnCount >= 1 ? kListOrange : kListGreen);
        const Qt::Alignment side = placed.headWraps ? Qt::AlignLeft : Qt::AlignRight;
        drawAt(p, figuresBox, side | Qt::AlignVCenter,
                   QFontMetrics(font()).elidedText(headText(group), Qt::ElideRight, inner));

        const QFont chipFont = listSmaller(font());
        const QFont chipBold = listBold(chipFont);
        int i = 0;
        for (const auto& [name, day] : g.cashiers) {
            // Chip boxes are kept relative to the card, so they stay valid when measureSight moves
            // the card; the top is added here. They follow the order of g.cashiers.
            const QRect box = placed.chips.at(i++).translated(0, placed.top);
            const QColor tone = day.returnCount >= 1 ? kListOrange : c.primary;
            QColor fill = tone;
            fill.setAlphaF(c.dark ? 0.22 : 0.10);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(visual(box), kListChipHeight / 2.0, kListChipHeight / 2.0);
            const QString label = cashierNameBeforeFigures(name, isRightToLeft()) + QStringLiteral(": ");
            const QString value = listChipValue(day, m_symbol);
            // The label takes its room first and the value gets the rest. In a chip capped at the
            // card's width, a long name can therefore leave the value little or nothing.
            const int labelWidth = std::min(box.width() - 2 * kListChipPad, QFontMetrics(chipFont).horizontalAdvance(label));
            const QRect labelBox(box.left() + kListChipPad, box.top(), labelWidth, box.height());
            const QRect valueBox(labelBox.left() + labelWidth, box.top(), box.width() - 2 * kListChipPad - labelWidth, box.height());
            p.setPen(tone);
            p.setFont(chipFont);
            drawAt(p, labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(chipFont).elidedText(label, Qt::ElideRight, labelBox.width()));
            p.setFont(chipBold);
            drawAt(p, valueBox, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(chipBold).elidedText(value, Qt::ElideRight, std::max(0, valueBox.width())));
        }
        const int dividerY = placed.top + placed.headHeight - kListDivider / 2;
        p.setPen(QPen(c.fieldBorder, 1));
        p.drawLine(QPoint(kListPad, dividerY), QPoint(width - kListPad, dividerY));
    }

    const int rows = int(g.invoices.size());
    // Rows above the view are skipped by division: with sight at 1000, a card at 700 and a head of
    // 77, 223 / 64 = 3, so painting starts at row 3. The clamp covers rows that start below the
    // top edge, where the result is negative, and cards whose rows all lie above it.
    const int firstRow = std::clamp((sight.top() - placed.top - placed.headHeight) / kListRowHeight, 0, rows);
    for (int r = firstRow; r < rows; ++r) {
        const QRect box = rowRect(group, r);
        if (box.top() > sight.bottom())
            break;
        paintRow(p, group, r);
    }
}

void CashierTrackingList::paintRow(QPainter& p, int group, int row) const
{
    const ThemeColors& c = KitTheme::colors();
    // One pixel less on each side keeps the hover fill off the card's border.
    const QRect box = rowRect(group, row).adjusted(1, 0, -1, 0);
    const RowTexts texts = rowTexts(group, row);
    if (m_hover.group == group && m_hover.row == row) {
        QColor hover = c.primary;
        hover.setAlphaF(c.dark ? 0.16 : 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(hover);
        p.drawRect(box);
    }
    if (hasFocus() && m_current.group == group && m_current.row == row) {
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(box).adjusted(2, 2, -2, -2), 6, 6);
    }
    const QColor tone = texts.flagged ? kListRed : c.primary;
    QColor tint = tone;
    tint.setAlphaF(c.dark ? 0.25 : 0.12);
    const QRect badge(kListPad, box.top() + (box.height() - kListBadge) / 2, kListBadge, kListBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(visual(badge));
    const QFont bold = listBold(font());
    p.setFont(bold);
    p.setPen(tone);
    drawAt(p, badge, Qt::AlignCenter, texts.badge);

    const QFontMetrics metrics(font());
    const int amountWidth = QFontMetrics(bold).horizontalAdvance(texts.amount) + 4;
    const QRect amountBox(box.right() - kListPad - amountWidth, box.top(), amountWidth, box.height());
    // The sign in the amount's text picks its colour, not the flag that colours the badge and
    // shows the tag.
    p.setPen(texts.amount.contains(u'-') ? kListRed : kListGreen);
    drawAt(p, amountBox, Qt::AlignRight | Qt::AlignVCenter, texts.amount);

    const int textLeft = badge.right() + 12;
    const int textWidth = std::max(10, amountBox.left() - 10 - textLeft);
    const QFont small = listSmaller(font());
    const QFontMetrics smallMetrics(small);
    const QString tag = translate(QStringLiteral("RETURN"));
    const QFont tagFont = listBold(listSmaller(small));
    const int tagWidth = texts.flagged ? QFontMetrics(tagFont).horizontalAdvance(tag) + 10 : 0;
    // The tag's room is set aside before the title is cut, so a long title cannot push it into the
    // amount: 300 wide with a tag of 50 leaves 300 - 56 = 244. The floor of 10 keeps the width
    // positive in a very narrow list.
    const int titleRoom = std::max(10, textWidth - (tagWidth ? tagWidth + 6 : 0));
    const QString title = metrics.elidedText(texts.title, Qt::ElideRight, titleRoom);
    // The title box is only as wide as its text needs, since the tag is placed right after its
    // edge.
    const int titleWidth = std::min(titleRoom, QFontMetrics(bold).horizontalAdvance(title) + 2);
    const int titleTop = box.top() + 8;
    const QRect titleBox(textLeft, titleTop, titleWidth, QFontMetrics(bold).height());
    p.setFont(bold);
    p.setPen(c.bodyLarge);
    drawAt(p, titleBox, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(bold).elidedText(texts.title, Qt::ElideRight, titleWidth));
    if (tagWidth) {
        const QRect tagBox(titleBox.right() + 6, titleTop + 1, tagWidth, titleBox.height() - 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kListRed);
        p.drawRoundedRect(visual(tagBox), 4, 4);
        p.setFont(tagFont);
        p.setPen(Qt::white);
        drawAt(p, tagBox, Qt::AlignCenter, tag);
    }
    p.setFont(small);
    p.setPen(texts.flagged ? kListLightRed : c.bodyMedium);
    int y = titleBox.bottom() + 3;
    for (const QString& line : listLinesOf(small, texts.subtitle, textWidth, 2)) {
        drawAt(p, QRect(textLeft, y, textWidth, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += smallMetrics.height();
    }
}

void CashierTrackingList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CashierTrackingList::mouseMoveEvent(QMouseEvent* event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // Moves within one row change nothing, so a repaint is asked for only when the row under the
    // pointer changes.
    if (hit.group != m_hover.group || hit.row != m_hover.row) {
        m_hover = hit;
        viewport()->setCursor(hit.group >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CashierTrackingList::mouseReleaseEvent(QMouseEvent* event)
{
    const Hit hit = hitAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit.group >= 0)
        emit billActivated(m_groups[hit.group].invoices.at(std::size_t(hit.row)));
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CashierTrackingList::keyPressEvent(QKeyEvent* event)
{
    const bool down = event->key() == Qt::Key_Down;
    const bool up = event->key() == Qt::Key_Up;
    // With no current row yet, Enter falls through to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_current.group >= 0) {
        emit billActivated(m_groups[m_current.group].invoices.at(std::size_t(m_current.row)));
        return;
    }
    if (!(down || up) || m_groups.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    Hit next = m_current;
    if (next.group < 0) {
        // Starting just before the first row lets Down land on row 0 of the first day that has
        // bills. Up from here finds nothing above and leaves no row chosen.
        next = {0, -1};
    }
    if (down) {
        ++next.row;
        // Days without rows are stepped over: with 2, 0 and 3 bills, Down from the last row of the
        // first day passes the second and lands on the first row of the third. Past the last day
        // the method returns and m_current stays where it was.
        while (next.group < m_groups.size() && next.row >= rowCount(next.group)) {
            ++next.group;
            next.row = 0;
        }
        if (next.group >= m_groups.size())
            return;
    } else {
        --next.row;
        // Going up enters a day at its last row; an empty day gives -1 there, which keeps the loop
        // moving to the day above.
        while (next.row < 0 && next.group > 0) {
            --next.group;
            next.row = rowCount(next.group) - 1;
        }
        if (next.row < 0)
            return;
    }
    m_current = next;
    revealRow(next.group, next.row);
    viewport()->update();
}

void CashierTrackingList::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // paintRow draws the current row's ring only while the list has focus, so gaining or losing it
    // needs a repaint.
    viewport()->update();
}

void CashierTrackingList::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CashierTrackingList::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer is outside, so the highlight would otherwise stay on
    // the last row.
    m_hover = {};
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void CashierTrackingList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        // The measured widths belong to the old font or direction. relayout alone would reuse
        // them, so they are dropped first and taken again as days come into sight.
        m_measured.assign(std::size_t(m_groups.size()), std::nullopt);
        relayout();
    }
}

} // namespace tv
