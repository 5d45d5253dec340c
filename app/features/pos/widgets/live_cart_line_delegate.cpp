/*
 * Places, paints and hit-tests one basket line as a card. Painting and click testing both go
 * through the same static layout function, which works from the row rectangle and the reading
 * direction alone, so a button is drawn exactly where its click is found. Nothing is kept between
 * calls: the texts come from the model's roles at the moment of painting. The row height and the
 * layout both add the extra name height and must change together.
 */
#include "live_cart_line_delegate.h"

#include "features/pos/widgets/live_cart_lines_model.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"

#include <QtGui/QPainter>

namespace tv {

namespace {

constexpr int kPadX = 10;
constexpr int kTotalWidth = 78;
const QColor kTotalGreen{0x16, 0xA3, 0x4A};

} // namespace

LiveCartLineDelegate::Layout LiveCartLineDelegate::layoutOf(const QRect& row, Qt::LayoutDirection direction)
{
    // Half of the gap comes off the top and half off the bottom, so neighbouring cards stand kGap
    // apart. A 66 pixel row gives a 60 pixel card starting 3 pixels down.
    Layout l;
    l.card = row.adjusted(0, kGap / 2, 0, -kGap / 2);
    const bool rtl = direction == Qt::RightToLeft;
    const QRect inner = l.card.adjusted(kPadX, 0, -kPadX, 0);
    const int buttonsTop = l.card.top() + (l.card.height() - kButton) / 2;
    // Leading: the texts; trailing: the total, minus, plus (mirrored right to left).
    int x = rtl ? inner.left() : inner.right() + 1;
    // Each call cuts a width off the trailing edge and moves x past it and a 6 pixel space. In a
    // left-to-right row 306 wide, x starts at 296: plus begins at 266, minus at 230, the total at
    // 146, and x ends at 140 as the limit for the texts. Only the horizontal values count; the
    // tops and heights are set below.
    auto take = [&](int width) {
        QRect r = rtl ? QRect(x, 0, width, 0) : QRect(x - width, 0, width, 0);
        x = rtl ? x + width + 6 : x - width - 6;
        return r;
    };
    const QRect plus = take(kButton);
    const QRect minus = take(kButton);
    const QRect total = take(kTotalWidth);
    l.plus = QRect(plus.left(), buttonsTop, kButton, kButton);
    l.minus = QRect(minus.left(), buttonsTop, kButton, kButton);
    l.total = QRect(total.left(), l.card.top(), kTotalWidth, l.card.height());
    const int textLeft = rtl ? x : inner.left();
    const int textRight = rtl ? inner.right() : x;
    // A row too narrow for the texts gets width 0, not a negative one.
    const int textWidth = std::max(0, textRight - textLeft + 1);
    const int extra = nameLineExtra();
    l.name = QRect(textLeft, l.card.top() + 10, textWidth, 20 + extra);
    l.priceLine = QRect(textLeft, l.card.top() + 31 + extra, textWidth, 18);
    return l;
}

QSize LiveCartLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(std::max(option.rect.width(), 200), kCardHeight + kGap + nameLineExtra());
}

void LiveCartLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Layout l = layoutOf(option.rect, option.direction);
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::Alignment lead = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    QPainter& p = *painter;
    p.save();
    // The parts are placed for the reading direction above; alignments below are meant as drawn.
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    paintLineCard(p, l.card, option.state, c);

    p.setFont(nameFont(option.font));
    p.setPen(c.bodyLarge);
    row_text::paintWords(p, QRectF(l.name), lead, index.data(Qt::DisplayRole).toString(), option.direction);
    p.setFont(sizedFont(option.font, 12));
    p.setPen(c.bodyMedium);
    row_text::paintLeftToRight(p, QRectF(l.priceLine), lead, index.data(LiveCartLinesModel::PriceLineRole).toString());
    p.setFont(sizedFont(option.font, 14, QFont::Bold));
    p.setPen(kTotalGreen);
    // The total hugs the side nearest the buttons, opposite to the texts, so its alignment is the
    // reverse of lead.
    row_text::paintLeftToRight(p, QRectF(l.total), Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight),
                               index.data(LiveCartLinesModel::LineTotalRole).toString());
    paintStepButton(p, l.minus, false, c, StepShape::roundedSquare);
    paintStepButton(p, l.plus, true, c, StepShape::roundedSquare);
    p.restore();
}

CartLineStepDelegate::StepHits LiveCartLineDelegate::hitsOf(const QRect& row, Qt::LayoutDirection direction) const
{
    const Layout l = layoutOf(row, direction);
    return {l.card, l.minus, l.plus};
}

} // namespace tv

#include "moc_live_cart_line_delegate.cpp"
