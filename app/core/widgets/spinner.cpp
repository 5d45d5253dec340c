/*
 * Draws a turning arc from one endless animation that runs from 0 to 1. Showing the widget starts
 * it and hiding stops it; each new value asks for a repaint, and paintEvent works out the whole
 * arc from that value, the diameter and the colour.
 */
#include "spinner.h"

#include "core/theme/app_theme.h"
#include "kit_theme.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

#include <cmath>
#include <numbers>

namespace tv {

Spinner::Spinner(int diameter, QWidget* parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
{
    setObjectName("spinner");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    m_turn->setDuration(1400);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setDiameter(diameter);
    KitTheme::follow(this, [this] { update(); });
}

void Spinner::setDiameter(int diameter)
{
    // Anything under 8, zero and negatives included, becomes 8.
    m_diameter = std::max(8, diameter);
    setFixedSize(m_diameter, m_diameter);
    update();
}

void Spinner::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

bool Spinner::isSpinning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void Spinner::hideEvent(QHideEvent* event)
{
    // A hidden spinner costs nothing: the animation only runs while it can be seen.
    m_turn->stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_turn->currentValue().toDouble();
    // A ninth of the diameter but at least 2: 24 gives about 2.7, 16 gives 2. The box is inset by
    // half of it, or the pen's outer edge would be cut off.
    const double stroke = std::max(2.0, m_diameter / 9.0);
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // The arc turns twice per cycle while it shrinks and grows between three quarters and a quarter.
    const double sweep = 270 - 180 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * t));
    // Two whole turns end where they began, so the jump from t = 1 back to 0 does not show.
    const double start = -720 * t;
    p.setPen(QPen(m_color.value_or(KitTheme::colors().primary), stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt takes sixteenths of a degree, negative being clockwise: t = 0.5 gives -5760 and -1440.
    p.drawArc(box, int(start * 16), int(-sweep * 16));
}

} // namespace tv

#include "moc_spinner.cpp"
