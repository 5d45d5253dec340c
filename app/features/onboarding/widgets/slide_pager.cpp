/*
 * Keeps one fractional position for the strip and derives the rest from it. Dragging, the
 * animation and jumps all end in setPosition, which clamps the value, lays the pages out and emits
 * currentChanged when the rounded index changes.
 */
#include "slide_pager.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>

#include <cmath>

namespace tv {

namespace {
constexpr int kSnapMs = 300;
} // namespace

SlidePager::SlidePager(int count, PageBuilder build, QWidget* parent)
    : QWidget(parent), m_count(count), m_build(std::move(build)), m_animation(new QVariantAnimation(this))
{
    m_pages.resize(count, nullptr);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setPosition(v.toDouble()); });
    page(0);
}

QWidget* SlidePager::page(int index)
{
    if (index < 0 || index >= m_count)
        return nullptr;
    if (!m_pages[index]) {
        m_pages[index] = m_build(index, this);
        // The slot is filled before placePages runs, because placePages asks page() for whatever
        // is in view and would otherwise build this page again without end.
        m_pages[index]->setGeometry(rect());
        placePages();
    }
    return m_pages[index];
}

bool SlidePager::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double SlidePager::forwardSign() const
{
    return layoutDirection() == Qt::RightToLeft ? -1 : 1;
}

void SlidePager::animateTo(int index, int ms, const QEasingCurve& curve)
{
    index = std::clamp(index, 0, m_count - 1);
    m_animation->stop();
    if (m_position == index)
        return;
    // Nobody sees a hidden pager move, so it goes straight to the target.
    if (!isVisible() || ms <= 0) {
        setPosition(index);
        return;
    }
    m_animation->setDuration(ms);
    m_animation->setEasingCurve(curve);
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(double(index));
    m_animation->start();
}

void SlidePager::jumpTo(int index)
{
    m_animation->stop();
    setPosition(std::clamp(index, 0, m_count - 1));
}

void SlidePager::setPosition(double position)
{
    // An easing curve that overshoots is held at the first or last page here.
    m_position = std::clamp(position, 0.0, double(m_count - 1));
    placePages();
    const int current = int(std::lround(m_position));
    if (current != m_current) {
        m_current = current;
        emit currentChanged(current);
    }
}

void SlidePager::placePages()
{
    const int w = width();
    for (int i = 0; i < m_count; ++i) {
        const double offset = i - m_position;
        // The bound is strict: at position 1 only page 1 shows, at 1.25 pages 1 and 2 do.
        const bool inView = std::abs(offset) < 1.0;
        if (inView)
            page(i);
        QWidget* p = m_pages[i];
        if (!p)
            continue;
        p->setVisible(inView);
        // At position 1.25 and width 400, page 1 stands at -100 and page 2 at 300; right to left
        // they stand at 100 and -300.
        p->setGeometry(int(std::lround(offset * forwardSign() * w)), 0, w, height());
    }
}

void SlidePager::resizeEvent(QResizeEvent*)
{
    placePages();
}

void SlidePager::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_animation->stop();
    m_dragging = true;
    m_dragStartX = event->position().x();
    m_dragStartPosition = m_position;
}

void SlidePager::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || width() <= 0)
        return;
    const double x = event->position().x();
    // Measured from the press, not the last move: 100 px left from position 1 at width 400 gives
    // 1.25.
    setPosition(m_dragStartPosition - (x - m_dragStartX) * forwardSign() / width());
}

void SlidePager::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // The page more than half in view stays.
    animateTo(int(std::lround(m_position)), kSnapMs, QEasingCurve::OutCubic);
}

} // namespace tv

#include "moc_slide_pager.cpp"
