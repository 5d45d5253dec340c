/*
 * Builds a modal panel that rests on the bottom edge of its overlay and paints its surface.
 * Subclasses fill contentLayout(), and panelGeometry() sizes the panel by what that layout asks
 * for. The outline and the drag handle come from static functions that need no sheet object.
 */
#include "bottom_sheet.h"

#include "core/theme/app_theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>

namespace tv {

namespace {
constexpr double kCorner = 24;
}

BottomSheet::BottomSheet(QWidget* parent) : ModalOverlay(parent)
{
    setObjectName("bottomSheet");
    m_content = new QVBoxLayout(panel());
    // The top margin leaves room for the drag handle.
    m_content->setContentsMargins(20, 32, 20, 20);
    m_content->setSpacing(12);
}

QRect BottomSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    // Wrapped labels make the height depend on the width, so it is asked for at the final width.
    const int wanted = panel()->layout()->hasHeightForWidth() ? panel()->layout()->heightForWidth(w) : panel()->sizeHint().height();
    // At least 80 pixels, but never more than 90% of the overlay. In a 1000x700 overlay a wanted
    // height of 900 becomes 630, giving a panel 560 wide at x 220, y 70.
    const int h = std::min(std::max(wanted, 80), int(overlay.height() * 0.9));
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

QPainterPath BottomSheet::outlineOf(const QRectF& box, double corner)
{
    QPainterPath shape;
    shape.moveTo(box.bottomLeft());
    shape.lineTo(box.left(), box.top() + corner);
    // Qt counts angles counterclockwise from three o'clock, so -90 turns clockwise from the left
    // side to the top.
    shape.arcTo(QRectF(box.left(), box.top(), 2 * corner, 2 * corner), 180, -90);
    shape.lineTo(box.right() - corner, box.top());
    shape.arcTo(QRectF(box.right() - 2 * corner, box.top(), 2 * corner, 2 * corner), 90, -90);
    shape.lineTo(box.bottomRight());
    shape.closeSubpath();
    return shape;
}

void BottomSheet::paintSheet(QPainter& p, const QRectF& box, const QColor& fill, const QColor& handle)
{
    p.setPen(Qt::NoPen);
    p.fillPath(outlineOf(box, kCorner), fill);
    p.setBrush(handle);
    p.drawRoundedRect(QRectF(box.center().x() - 18, box.top() + 12, 36, 4), 2, 2);
}

void BottomSheet::paintPanel(QPainter& p, const QRectF& box)
{
    const ThemeColors& c = panelColors();
    QColor handle = c.bodyMedium;
    handle.setAlphaF(0.45);
    paintSheet(p, box, c.surface, handle);
}

QScrollArea* BottomSheet::addScrollingBody(QWidget* body, const QString& name)
{
    auto* scroll = new QScrollArea(panel());
    scroll->setObjectName(name);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sheet's own surface shows through.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    m_content->addWidget(scroll, 1);
    return scroll;
}

} // namespace tv

#include "moc_bottom_sheet.cpp"
