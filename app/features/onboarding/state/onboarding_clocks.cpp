/*
 * Runs two endless animations, passes their ticks on as signals and gives out their values on
 * request. After freeze() the stored values take the place of the animations' own.
 */
#include "onboarding_clocks.h"

#include <QtCore/QVariantAnimation>

namespace tv {

namespace {
QVariantAnimation* loop(QObject* parent, int ms, bool swing)
{
    auto* a = new QVariantAnimation(parent);
    // A swing is one loop of double length: at 2200 ms each way it reaches 1 at 2200 and is back
    // at 0 at 4400, so loops join without a jump.
    a->setDuration(swing ? 2 * ms : ms);
    a->setStartValue(0.0);
    if (swing)
        a->setKeyValueAt(0.5, 1.0);
    a->setEndValue(swing ? 0.0 : 1.0);
    a->setLoopCount(-1);
    return a;
}
} // namespace

OnboardingClocks::OnboardingClocks(QObject* parent)
    : QObject(parent), m_ambient(loop(this, kAmbientMs, false)), m_pulse(loop(this, kPulseMs, true))
{
    connect(m_ambient, &QVariantAnimation::valueChanged, this, &OnboardingClocks::ambientTicked);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, &OnboardingClocks::pulseTicked);
    m_ambient->start();
    m_pulse->start();
}

double OnboardingClocks::ambient() const
{
    return m_frozenAmbient.value_or(m_ambient->currentValue().toDouble());
}

double OnboardingClocks::pulse() const
{
    return m_frozenPulse.value_or(m_pulse->currentValue().toDouble());
}

void OnboardingClocks::freeze(double ambient, double pulse)
{
    m_ambient->stop();
    m_pulse->stop();
    // Stored before the signals go out, so that slots already read the frozen values.
    m_frozenAmbient = ambient;
    m_frozenPulse = pulse;
    emit ambientTicked();
    emit pulseTicked();
}

} // namespace tv

#include "moc_onboarding_clocks.cpp"
