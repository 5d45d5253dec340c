/*
 * Shows how many digits of a PIN are entered as a row of dots, and shakes the row on request.
 * setFilled() gives each dot whose state changes a fade of its own, and shake() runs one animation
 * for the whole row. The animations hold only numbers from 0 to 1 and ask for a repaint at each
 * step; paintEvent() turns these into colour, size and position.
 */
#include "pin_dots.h"

#include "core/theme/app_theme.h"
#include "core/widgets/kit_theme.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

#include <cmath>
#include <numbers>

namespace tv {

namespace {
constexpr double kDiameter = 16;
constexpr double kGap = 22;
constexpr double kShakeAmplitude = 12;

// Blends linearly per channel: t = 0 gives a, t = 1 gives b. The alpha of both is ignored and the
// result is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}
} // namespace

PinDots::PinDots(QWidget* parent) : QWidget(parent), m_shake(new QVariantAnimation(this))
{
    setObjectName("pinDots");
    // Digits read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (auto& fade : m_fade) {
        fade = new QVariantAnimation(this);
        fade->setDuration(200);
        fade->setStartValue(0.0);
        fade->setEndValue(0.0);
        connect(fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    m_shake->setDuration(350);
    m_shake->setStartValue(0.0);
    m_shake->setEndValue(1.0);
    connect(m_shake, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    KitTheme::follow(this, [this] { update(); });
}

void PinDots::setFilled(int count)
{
    count = std::clamp(count, 0, kCount);
    if (count == m_filled)
        return;
    m_filled = count;
    for (int i = 0; i < kCount; ++i) {
        QVariantAnimation* fade = m_fade[size_t(i)];
        const double target = i < count ? 1.0 : 0.0;
        // The end value doubles as the dot's current target. Going from 2 to 3 starts only the dot
        // at index 2; the others rest or finish their fade undisturbed.
        if (fade->endValue().toDouble() == target)
            continue;
        // Starting from the value reached so far keeps a dot from jumping when its fade is
        // reversed halfway.
        const double from = fade->currentValue().toDouble();
        fade->stop();
        fade->setStartValue(from);
        fade->setEndValue(target);
        fade->start();
    }
    update();
}

void PinDots::shake()
{
    // start() does nothing on a running animation, so it is stopped first; a second shake then
    // begins anew.
    m_shake->stop();
    m_shake->start();
}

bool PinDots::isShaking() const
{
    return m_shake->state() == QAbstractAnimation::Running;
}

QSize PinDots::sizeHint() const
{
    // The shake's amplitude is added on both sides, so the outer dots are not cut off. The height
    // of 28 holds a filled dot, which grows to 19.2 across.
    const int w = int(kCount * kDiameter + (kCount - 1) * kGap + 2 * kShakeAmplitude);
    return {w, int(kDiameter * 1.25) + 8};
}

void PinDots::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    const QColor empty = c.dark ? QColor(0x47, 0x55, 0x69) : QColor(0xCB, 0xD5, 0xE1);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // A damped sine: three swings that die out by the end.
    double offset = 0;
    if (isShaking()) {
        const double t = m_shake->currentValue().toDouble();
        // At t = 1/12 the sine is 1 and the row stands 12 * 11/12 = 11 px to the right; at t =
        // 0.25 it is -1, giving 9 px to the left. The factor 1 - t reaches 0 at the end, so the
        // row settles without a jump.
        offset = kShakeAmplitude * std::sin(t * 6 * std::numbers::pi) * (1 - t);
    }
    const double rowWidth = kCount * kDiameter + (kCount - 1) * kGap;
    const double left = (width() - rowWidth) / 2 + offset;
    const double cy = height() / 2.0;
    for (int i = 0; i < kCount; ++i) {
        const QVariantAnimation* fade = m_fade[size_t(i)];
        // A fade that is not running counts as finished, so its target decides.
        const double t = fade->state() == QAbstractAnimation::Running ? fade->currentValue().toDouble() : fade->endValue().toDouble();
        // A filled dot grows a little, so the change reads at a glance.
        const double r = kDiameter / 2 * (1 + 0.2 * t);
        p.setBrush(mix(empty, c.primary, t));
        p.drawEllipse(QPointF(left + kDiameter / 2 + i * (kDiameter + kGap), cy), r, r);
    }
}

} // namespace tv

#include "moc_pin_dots.cpp"
