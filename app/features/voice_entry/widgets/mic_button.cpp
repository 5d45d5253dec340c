#include "mic_button.h"

#include "core/widgets/icons.h"
#include "l10n/translate.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

namespace tv {

MicButton::MicButton(QWidget* parent) : QAbstractButton(parent), m_clock(new QVariantAnimation(this))
{
    setObjectName("micButton");
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setToolTip(translate(QStringLiteral("Microphone")));
    // One second up, one second down, for as long as the screen lives.
    m_clock->setDuration(2000);
    m_clock->setStartValue(0.0);
    m_clock->setKeyValueAt(0.5, 1.0);
    m_clock->setEndValue(0.0);
    m_clock->setLoopCount(-1);
    connect(m_clock, &QVariantAnimation::valueChanged, this, [this] {
        if (m_listening)
            update();
    });
    m_clock->start();
}

QSize MicButton::sizeHint() const
{
    return QSize(kDiameter + 2 * kGlowRoom, kDiameter + 2 * kGlowRoom);
}

void MicButton::setListening(bool listening)
{
    m_listening = listening;
    update();
}

double MicButton::clockValue() const
{
    return m_frozen.value_or(m_clock->currentValue().toDouble());
}

void MicButton::freezeClock(double value)
{
    m_clock->stop();
    m_frozen = value;
    update();
}

bool MicButton::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= (kDiameter / 2.0) * (kDiameter / 2.0);
}

void MicButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const double r = kDiameter / 2.0;
    QColor disc = kIdle;
    if (m_listening) {
        const double clock = clockValue();
        // The glow: red at half strength, spread and blur growing with the clock.
        const double spread = 10 * clock, blur = 20 * clock;
        if (blur > 0 || spread > 0) {
            QRadialGradient glow(c, r + spread + blur);
            QColor g = kListening;
            g.setAlphaF(0.5f);
            glow.setColorAt((r + spread - blur / 2) / (r + spread + blur), g);
            g.setAlphaF(0);
            glow.setColorAt(1, g);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, r + spread + blur, r + spread + blur);
        }
        disc = kListening;
        disc.setAlphaF(float(0.5 + 0.5 * clock));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    paintIcon(p, IconKind::mic, QRectF(c.x() - 25, c.y() - 25, 50, 50), Qt::white);
}

} // namespace tv

#include "moc_mic_button.cpp"
