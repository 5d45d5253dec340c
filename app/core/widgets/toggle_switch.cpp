/*
 * A checkable button that paints itself as a track with a sliding knob. A toggle sends the
 * animation towards 0 or 1, each step is stored in m_position and asks for a repaint, and
 * paintEvent derives both the track colour and the knob's place from that one number.
 */
#include "toggle_switch.h"

#include "kit_theme.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

namespace tv {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent), m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab, but a click leaves the keys where they were (a PIN being typed keeps them).
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    m_slide->setDuration(150);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_slide->stop();
        // Starting from the place last drawn lets a toggle in mid-slide turn back without a jump.
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        // A switch set while hidden takes its end position at once, so it does not slide when
        // first shown.
        if (isVisible())
            m_slide->start();
        else
            m_position = on ? 1.0 : 0.0;
        update();
    });
    KitTheme::follow(this, [this] { update(); });
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    QColor on = c.primary;
    QColor off = c.fieldBorder;
    if (!isEnabled()) {
        on.setAlphaF(0.4);
        off.setAlphaF(0.6);
    }
    const double t = m_position;
    // Mixes each channel, alpha included, so the fading of a disabled switch holds at both ends
    // and between them.
    const QColor fill = QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * t, off.greenF() + (on.greenF() - off.greenF()) * t,
                                         off.blueF() + (on.blueF() - off.blueF()) * t, off.alphaF() + (on.alphaF() - off.alphaF()) * t);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);
    // On sits at the trailing end of the reading direction.
    const double travel = track.width() - track.height();
    // At 46 by 26 the track is 44 by 24 and travel is 20: the 18-wide knob's left edge goes from 4
    // to 24, leaving 3 pixels to the track at either end. Right to left, off is at 24.
    const double along = layoutDirection() == Qt::RightToLeft ? 1 - t : t;
    const QRectF knob(track.left() + 3 + travel * along, track.top() + 3, track.height() - 6, track.height() - 6);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}

} // namespace tv

#include "moc_toggle_switch.cpp"
