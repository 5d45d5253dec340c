/*
 * Lays out and paints one checkout line and tells the base class where its clickable areas are.
 * layoutOf() is the single source of geometry: paint() draws into its rectangles and hitsOf()
 * passes on the same ones, so a button reacts just where it is seen. The row's height in
 * sizeHint() and the text lines in layoutOf() both grow by nameLineExtra() and must keep doing so
 * together.
 */
#include "checkout_line_delegate.h"

#include "features/pos/widgets/checkout_lines_model.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"

#include <QtGui/QPainter>

namespace tv {

namespace {

constexpr int kCheckoutRowPadX = 14;
constexpr int kCheckoutAvatar = 40;
// Below this row width (a phone) the avatar and the stepper draw closer, leaving the price line
// its room.
constexpr int kCheckoutNarrowRow = 520;
// With these sizes and the 2 px gaps the stepper takes 26 + 2 + 56 + 2 + 26 = 112 px instead of
// 140.
constexpr int kCheckoutNarrowAvatar = 32;
constexpr int kCheckoutNarrowButton = 26;
constexpr int kCheckoutNarrowQuantity = 56;
const QColor kCheckoutDetailOrange{0xEA, 0x58, 0x0C};

} // namespace

CheckoutLineDelegate::Layout CheckoutLineDelegate::layoutOf(const QRect& row, Qt::LayoutDirection direction)
{
    Layout l;
    // The 3 px taken off above and below part neighbouring cards by 6 px; a row of 76 px holds a
    // card of 70.
    l.card = row.adjusted(0, 3, 0, -3);
    const bool rtl = direction == Qt::RightToLeft;
    const bool narrow = row.width() < kCheckoutNarrowRow;
    const int padX = narrow ? 10 : kCheckoutRowPadX;
    const int avatar = narrow ? kCheckoutNarrowAvatar : kCheckoutAvatar;
    const int button = narrow ? kCheckoutNarrowButton : kButton;
    const int quantityWidth = narrow ? kCheckoutNarrowQuantity : kQuantityWidth;
    const int gap = narrow ? 8 : 12;
    const QRect inner = l.card.adjusted(padX, 0, -padX, 0);
    const int middle = l.card.top() + l.card.height() / 2;
    // Leading: the avatar and the texts; trailing: "-", the quantity, "+" (mirrored right to left).
    const int avatarLeft = rtl ? inner.right() + 1 - avatar : inner.left();
    l.avatar = QRect(avatarLeft, middle - avatar / 2, avatar, avatar);
    // QRect::right() is the last pixel inside the rectangle, so the edge itself lies one further;
    // the same holds for the other + 1 terms here.
    int x = rtl ? inner.left() : inner.right() + 1;
    // Cuts a part off the trailing edge and moves x inwards past it and a 2 px gap. The order of
    // the calls is thus the order on screen, with "+" outermost. Only the left and width of the
    // result mean anything; the vertical place is set afterwards.
    auto take = [&](int width) {
        QRect r = rtl ? QRect(x, 0, width, 0) : QRect(x - width, 0, width, 0);
        x = rtl ? x + width + 2 : x - width - 2;
        return r;
    };
    const QRect plus = take(button);
    const QRect quantity = take(quantityWidth);
    const QRect minus = take(button);
    l.plus = QRect(plus.left(), middle - button / 2, button, button);
    l.quantity = QRect(quantity.left(), middle - button / 2, quantityWidth, button);
    l.minus = QRect(minus.left(), middle - button / 2, button, button);
    // In a left to right row 600 px wide starting at 0, the avatar ends at pixel 53 and the text
    // begins at 66; the stepper leaves x at 444, so the text ends at 432 and is 367 px wide.
    const int textLeft = rtl ? x + gap : l.avatar.right() + 1 + gap;
    const int textRight = rtl ? l.avatar.left() - gap : x - gap;
    // In a very narrow row the two sides can cross; the width then stays at 0 instead of going
    // negative.
    const int textWidth = std::max(0, textRight - textLeft + 1);
    const int extra = nameLineExtra();
    // Only the name's box grows for a tall script, and both lines below move down by the same
    // amount. Without extra the three end 28, 46 and 64 px below the card's top, within its 70 px.
    l.name = QRect(textLeft, l.card.top() + 8, textWidth, 20 + extra);
    l.priceLine = QRect(textLeft, l.card.top() + 29 + extra, textWidth, 17);
    l.detailLine = QRect(textLeft, l.card.top() + 47 + extra, textWidth, 17);
    return l;
}

QSize CheckoutLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The row keeps one height whether or not a line has a detail text, so it does not jump when a
    // discount is set.
    return QSize(std::max(option.rect.width(), 200), kRowHeight + nameLineExtra());
}

void CheckoutLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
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

    QColor avatarFill = c.primary;
    avatarFill.setAlphaF(KitTheme::isDark() ? 0.35 : 0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(avatarFill);
    p.drawEllipse(QRectF(l.avatar));
    p.setFont(sizedFont(option.font, 16, QFont::Bold));
    p.setPen(c.primary);
    p.drawText(l.avatar, Qt::AlignCenter, index.data(CheckoutLinesModel::AvatarRole).toString());

    p.setFont(nameFont(option.font));
    p.setPen(c.bodyLarge);
    row_text::paintWords(p, QRectF(l.name), lead, index.data(Qt::DisplayRole).toString(), option.direction);
    p.setFont(sizedFont(option.font, 12));
    p.setPen(c.bodyMedium);
    row_text::paintWords(p, QRectF(l.priceLine), lead, index.data(CheckoutLinesModel::UnitPriceLineRole).toString(), option.direction);
    const QString detail = index.data(CheckoutLinesModel::DetailLineRole).toString();
    if (!detail.isEmpty()) {
        p.setPen(kCheckoutDetailOrange);
        row_text::paintWords(p, QRectF(l.detailLine), lead, detail, option.direction);
    }

    paintStepButton(p, l.minus, false, c, StepShape::circle);
    paintStepButton(p, l.plus, true, c, StepShape::circle);
    // The quantity's box is below its full width only in the narrow layout, so its width alone
    // selects the smaller text.
    p.setFont(sizedFont(option.font, l.quantity.width() < kQuantityWidth ? 12 : 13, QFont::DemiBold));
    p.setPen(c.bodyLarge);
    row_text::paintWords(p, QRectF(l.quantity), Qt::AlignCenter, index.data(CheckoutLinesModel::QuantityRole).toString(), option.direction);
    p.restore();
}

CartLineStepDelegate::StepHits CheckoutLineDelegate::hitsOf(const QRect& row, Qt::LayoutDirection direction) const
{
    const Layout l = layoutOf(row, direction);
    return {l.card, l.minus, l.plus};
}

} // namespace tv

#include "moc_checkout_line_delegate.cpp"
