#pragma once
// The two animation clocks of the introduction, running for as long as their screen lives: the
// ambient clock turns 0 to 1 and starts again, the pulse clock swings 0 to 1 and back.
#include <QtCore/QObject>

#include <optional>

class QVariantAnimation;

namespace tv {

class OnboardingClocks : public QObject {
    Q_OBJECT
public:
    static constexpr int kAmbientMs = 3600;
    static constexpr int kPulseMs = 2200; // each way

    explicit OnboardingClocks(QObject* parent = nullptr);

    double ambient() const;
    double pulse() const;
    // Stops both clocks at these values, for pictures and checks of one moment.
    void freeze(double ambient, double pulse);

signals:
    void ambientTicked();
    void pulseTicked();

private:
    QVariantAnimation* m_ambient;
    QVariantAnimation* m_pulse;
    std::optional<double> m_frozenAmbient;
    std::optional<double> m_frozenPulse;
};

} // namespace tv
