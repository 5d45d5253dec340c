/*
 * Draws the parts the basket's line rows share and turns a left-button release on a row into one
 * of three signals. A subclass supplies the areas through hitsOf(), which must agree with what it
 * paints, or clicks land beside the buttons. Each signal carries the line's key from the model
 * instead of a row number, which could shift as lines come and go.
 */
#include "cart_line_step_delegate.h"

#include "features/pos/widgets/live_cart_lines_model.h"

#include "core/theme/app_theme.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tv {

namespace {
// The name's box as the rows were drawn for Latin names.
constexpr int kLatinNameLine = 20;
} // namespace

void CartLineStepDelegate::paintStepButton(QPainter& p, const QRect& box, bool plus, const ThemeColors& c, StepShape shape)
{
    QColor fill = c.primary;
    fill.setAlphaF(KitTheme::isDark() ? 0.28 : 0.12);
    const QRectF inner = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    if (shape == StepShape::circle)
        outline.addEllipse(inner);
    else
        outline.addRoundedRect(inner, 8, 8);
    p.fillPath(outline, fill);
    p.setPen(QPen(c.primary, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF mid = QRectF(box).center();
    p.drawLine(QPointF(mid.x() - 6, mid.y()), QPointF(mid.x() + 6, mid.y()));
    if (plus)
        p.drawLine(QPointF(mid.x(), mid.y() - 6), QPointF(mid.x(), mid.y() + 6));
}

void CartLineStepDelegate::paintLineCard(QPainter& p, const QRect& card, QStyle::State state, const ThemeColors& c)
{
    QPainterPath shape;
    // Half a pixel inwards sets the 1 px border on pixel centres, which keeps it sharp and inside
    // the card.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(shape, c.card);
    QColor border = c.bodyMedium;
    // The alpha set here counts only without focus: a focused row takes the plain primary colour
    // below.
    border.setAlphaF(state & (QStyle::State_Selected | QStyle::State_HasFocus) ? 0.6 : 0.2);
    p.setPen(QPen(state & QStyle::State_HasFocus ? c.primary : border, 1));
    p.drawPath(shape);
}

QFont CartLineStepDelegate::sizedFont(QFont f, int pixels, QFont::Weight weight)
{
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

QFont CartLineStepDelegate::nameFont(const QFont& base)
{
    return sizedFont(base, 14, QFont::DemiBold);
}

int CartLineStepDelegate::nameLineExtra()
{
    return std::max(0, row_text::wordsLineHeight(nameFont(QGuiApplication::font())) - kLatinNameLine);
}

bool CartLineStepDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // Worked out anew from the row's present rectangle and direction, so no stored geometry can go
    // stale after a resize.
    const StepHits hits = hitsOf(option.rect, option.direction);
    const QPoint at = mouse->position().toPoint();
    const QString key = index.data(LiveCartLinesModel::LineKeyRole).toString();
    // The card's area may enclose both buttons, so they are tested first; otherwise every click
    // would open the line.
    if (hits.minus.contains(at))
        emit minusClicked(key);
    else if (hits.plus.contains(at))
        emit plusClicked(key);
    else if (hits.card.contains(at))
        emit lineClicked(key);
    else
        return false;
    return true;
}

} // namespace tv

#include "moc_cart_line_step_delegate.cpp"
