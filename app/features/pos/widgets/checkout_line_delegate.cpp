#include "checkout_line_delegate.h"

#include "features/pos/widgets/checkout_lines_model.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {

constexpr int kCheckoutRowPadX = 14;
constexpr int kCheckoutAvatar = 40;
// Below this row width (a phone) the avatar and the stepper draw closer, leaving the price line
// its room.
constexpr int kCheckoutNarrowRow = 520;
constexpr int kCheckoutNarrowAvatar = 32;
constexpr int kCheckoutNarrowButton = 26;
constexpr int kCheckoutNarrowQuantity = 56;
const QColor kCheckoutDetailOrange{0xEA, 0x58, 0x0C};

QFont checkoutRowFont(QFont f, int pixels, QFont::Weight weight = QFont::Normal)
{
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

void paintCheckoutStep(QPainter& p, const QRect& box, bool plus, const ThemeColors& c)
{
    QColor fill = c.primary;
    fill.setAlphaF(KitTheme::isDark() ? 0.28 : 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(c.primary, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF mid = QRectF(box).center();
    p.drawLine(QPointF(mid.x() - 6, mid.y()), QPointF(mid.x() + 6, mid.y()));
    if (plus)
        p.drawLine(QPointF(mid.x(), mid.y() - 6), QPointF(mid.x(), mid.y() + 6));
}

} // namespace

CheckoutLineDelegate::Layout CheckoutLineDelegate::layoutOf(const QRect& row, Qt::LayoutDirection direction)
{
    Layout l;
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
    int x = rtl ? inner.left() : inner.right() + 1;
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
    const int textLeft = rtl ? x + gap : l.avatar.right() + 1 + gap;
    const int textRight = rtl ? l.avatar.left() - gap : x - gap;
    const int textWidth = std::max(0, textRight - textLeft + 1);
    l.name = QRect(textLeft, l.card.top() + 8, textWidth, 20);
    l.priceLine = QRect(textLeft, l.card.top() + 29, textWidth, 17);
    l.detailLine = QRect(textLeft, l.card.top() + 47, textWidth, 17);
    return l;
}

QSize CheckoutLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(std::max(option.rect.width(), 200), kRowHeight);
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
    QPainterPath card;
    card.addRoundedRect(QRectF(l.card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(card, c.card);
    QColor border = c.bodyMedium;
    border.setAlphaF(option.state & (QStyle::State_Selected | QStyle::State_HasFocus) ? 0.6 : 0.2);
    p.setPen(QPen(option.state & QStyle::State_HasFocus ? c.primary : border, 1));
    p.drawPath(card);

    QColor avatarFill = c.primary;
    avatarFill.setAlphaF(KitTheme::isDark() ? 0.35 : 0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(avatarFill);
    p.drawEllipse(QRectF(l.avatar));
    p.setFont(checkoutRowFont(option.font, 16, QFont::Bold));
    p.setPen(c.primary);
    p.drawText(l.avatar, Qt::AlignCenter, index.data(CheckoutLinesModel::AvatarRole).toString());

    p.setFont(checkoutRowFont(option.font, 14, QFont::DemiBold));
    p.setPen(c.bodyLarge);
    row_text::paintWords(p, QRectF(l.name), lead, index.data(Qt::DisplayRole).toString(), option.direction);
    p.setFont(checkoutRowFont(option.font, 12));
    p.setPen(c.bodyMedium);
    row_text::paintWords(p, QRectF(l.priceLine), lead, index.data(CheckoutLinesModel::UnitPriceLineRole).toString(), option.direction);
    const QString detail = index.data(CheckoutLinesModel::DetailLineRole).toString();
    if (!detail.isEmpty()) {
        p.setPen(kCheckoutDetailOrange);
        row_text::paintWords(p, QRectF(l.detailLine), lead, detail, option.direction);
    }

    paintCheckoutStep(p, l.minus, false, c);
    paintCheckoutStep(p, l.plus, true, c);
    p.setFont(checkoutRowFont(option.font, l.quantity.width() < kQuantityWidth ? 12 : 13, QFont::DemiBold));
    p.setPen(c.bodyLarge);
    row_text::paintWords(p, QRectF(l.quantity), Qt::AlignCenter, index.data(CheckoutLinesModel::QuantityRole).toString(), option.direction);
    p.restore();
}

bool CheckoutLineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Layout l = layoutOf(option.rect, option.direction);
    const QPoint at = mouse->position().toPoint();
    const QString key = index.data(LiveCartLinesModel::LineKeyRole).toString();
    if (l.minus.contains(at))
        emit minusClicked(key);
    else if (l.plus.contains(at))
        emit plusClicked(key);
    else if (l.card.contains(at))
        emit lineClicked(key);
    else
        return false;
    return true;
}

} // namespace tv
