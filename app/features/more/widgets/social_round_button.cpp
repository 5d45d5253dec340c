/*
 * Draws a round button by hand and animates how deep it is pressed. The pressed and released
 * signals run one animation towards 1 or 0; each step stores the depth and repaints, and
 * paintEvent() derives the offsets and the glow's strength from that one number.
 */
#include "social_round_button.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

SocialRoundButton::Colours SocialRoundButton::greens()
{
    return {{QColor(0x4A, 0xDE, 0x80), QColor(0x22, 0xC5, 0x5E), QColor(0x15, 0x80, 0x3D)}, QColor(0x14, 0x53, 0x2D), QColor(0x22, 0xC5, 0x5E)};
}
SocialRoundButton::Colours SocialRoundButton::blues()
{
    return {{QColor(0x60, 0xA5, 0xFA), QColor(0x25, 0x63, 0xEB), QColor(0x1E, 0x3A, 0x8A)}, QColor(0x1E, 0x3A, 0x8A), QColor(0x3B, 0x82, 0xF6)};
}
SocialRoundButton::Colours SocialRoundButton::reds()
{
    return {{QColor(0xF8, 0x71, 0x71), QColor(0xDC, 0x26, 0x26), QColor(0x99, 0x1B, 0x1B)}, QColor(0x7F, 0x1D, 0x1D), QColor(0xEF, 0x44, 0x44)};
}

SocialRoundButton::SocialRoundButton(IconKind icon, Colours colours, int iconInset, QWidget* parent)
    : QPushButton(parent), m_icon(icon), m_colours(std::move(colours)), m_inset(iconInset), m_press(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setFixedSize(sizeHint());
    m_press->setDuration(100);
    connect(m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_depth = v.toDouble();
        update();
    });
    // Starts from the present depth, so a release halfway through a press turns back without a
    // jump: let go at 0.4, it runs from 0.4 to 0. Both ends are doubles, which the handler above
    // relies on when it reads the value.
    const auto sinkTo = [this](double to) {
        m_press->stop();
        m_press->setStartValue(m_depth);
        m_press->setEndValue(to);
        m_press->start();
    };
    connect(this, &QPushButton::pressed, this, [sinkTo] { sinkTo(1.0); });
    connect(this, &QPushButton::released, this, [sinkTo] { sinkTo(0.0); });
}

// Gives 44 by 50 pixels; the circle starts 4 pixels in, which leaves 4 on each side.
QSize SocialRoundButton::sizeHint() const
{
    // Room for the shadow and glow below the circle.
    return {kDiameter + 8, kDiameter + 14};
}

void SocialRoundButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A full press moves the circle down 2.5 pixels.
    const double sink = 2.5 * m_depth;
    const QRectF circle(4, 2 + sink, kDiameter, kDiameter);
    // Glow, then the solid shadow straight below, then a faint highlight up and left.
    QColor glow = m_colours.glow;
    // The glow fades from 40% at rest to 22% when fully pressed.
    glow.setAlphaF(0.40 - 0.18 * m_depth);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(circle.translated(0, 5 - 3 * m_depth).adjusted(1, 2, -1, 2));
    p.setBrush(m_colours.shadow);
    // The offset shrinks by as much as the circle sinks, so the shadow stands still and the circle
    // moves down onto it: its top is at 2 + 3.5 = 5.5 at rest and 4.5 + 1 = 5.5 when pressed.
    p.drawEllipse(circle.translated(0, 3.5 - 2.5 * m_depth));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(circle.translated(-1, -1));
    QLinearGradient fill(circle.topLeft(), circle.bottomRight());
    fill.setColorAt(0, m_colours.gradient[0]);
    fill.setColorAt(0.5, m_colours.gradient[1]);
    fill.setColorAt(1, m_colours.gradient[2]);
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 128), 1));
    p.drawEllipse(circle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(circle.center().x() - 12, circle.top() + 3, 24, 11));
    // An 18-pixel box centred on the circle; a positive inset moves it right, for icons that look
    // off-centre.
    const QRectF iconBox(circle.center().x() - 9 + m_inset, circle.center().y() - 9, 18, 18);
    // The dark copy one pixel lower goes first, so the white icon covers all but its edge.
    paintIcon(p, m_icon, iconBox.translated(0, 1), QColor(0, 0, 0, 70));
    paintIcon(p, m_icon, iconBox, Qt::white);
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(-2, -2, 2, 2));
    }
}

} // namespace tv

#include "moc_social_round_button.cpp"
