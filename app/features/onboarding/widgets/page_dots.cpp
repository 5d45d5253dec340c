/*
 * Draws a row of page dots and animates the move of the long, bright one. setCurrent records the
 * old and the new index, and m_progress runs from 0 to 1 between them; both the widths in dotRects
 * and the opacities in paintEvent derive from those three values. Painting and hit testing share
 * dotRects, so clicks match what is on screen. A click only emits dotClicked, and the row changes
 * when setCurrent is called.
 */
#include "page_dots.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tv {

PageDots::PageDots(int count, QWidget* parent) : QWidget(parent), m_count(count), m_change(new QVariantAnimation(this))
{
    setObjectName("pageDots");
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(30);
    m_change->setDuration(kChangeMs);
    m_change->setStartValue(0.0);
    m_change->setEndValue(1.0);
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
}

void PageDots::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_previous = m_current;
    m_current = index;
    m_progress = 0;
    // A hidden row skips the animation and goes straight to its end state.
    if (isVisible())
        m_change->start();
    else
        m_progress = 1;
    update();
}

void PageDots::finishAnimation()
{
    m_change->stop();
    m_progress = 1;
    update();
}

double PageDots::naturalWidth() const
{
    // Five dots need 20 + 4 * 7 + 4 * 3 = 60.
    return kCurrentWidth + (m_count - 1) * kOtherWidth + (m_count - 1) * kGap;
}

QSize PageDots::sizeHint() const
{
    return QSize(int(std::ceil(naturalWidth())), 30);
}

QList<QRectF> PageDots::dotRects() const
{
    const double scale = std::min(1.0, width() / naturalWidth());
    QList<double> widths;
    double total = 0;
    for (int i = 0; i < m_count; ++i) {
        const double from = i == m_previous ? kCurrentWidth : kOtherWidth;
        const double to = i == m_current ? kCurrentWidth : kOtherWidth;
        // One dot shrinks by as much as another grows, so the row keeps its total width during a
        // change. Halfway, both are 13.5 wide before scaling.
        widths << (from + (to - from) * m_progress) * scale;
        total += widths.last();
    }
    total += (m_count - 1) * kGap * scale;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = (width() - total) / 2;
    const double y = (height() - kHeight * scale) / 2;
    QList<QRectF> rects(m_count);
    // Lay out in reading order: the first dot on the leading side.
    for (int k = 0; k < m_count; ++k) {
        // Only the placing order is reversed; rects stays indexed by page, so callers need no
        // mirroring of their own.
        const int i = rtl ? m_count - 1 - k : k;
        rects[i] = QRectF(x, y, widths[i], kHeight * scale);
        x += widths[i] + kGap * scale;
    }
    return rects;
}

void PageDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QList<QRectF> rects = dotRects();
    for (int i = 0; i < m_count; ++i) {
        const double on = i == m_current ? m_progress : i == m_previous ? 1 - m_progress : 0;
        QColor c(Qt::white);
        c.setAlphaF(float(0.30 + 0.70 * on));
        p.setBrush(c);
        const double r = rects[i].height() / 2;
        p.drawRoundedRect(rects[i], r, r);
    }
}

void PageDots::mouseReleaseEvent(QMouseEvent* event)
{
    const QList<QRectF> rects = dotRects();
    for (int i = 0; i < m_count; ++i)
        if (rects[i].adjusted(-kGap / 2, -10, kGap / 2, 10).contains(event->position())) {
            emit dotClicked(i);
            return;
        }
}

} // namespace tv

#include "moc_page_dots.cpp"
