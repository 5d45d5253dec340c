#pragma once
#include "features/onboarding/models/onboarding_slide.h"

#include <QtWidgets/QWidget>

class QPainter;

namespace tv {

class OnboardingClocks;

// The frame every illustration card of the introduction stands in: a near-black rounded panel
// outlined in its slide's accent, with a soft shadow. A card paints its content into the
// panel's inner box, scaled down evenly when the stage is lower than the content needs.
class StageCardShell : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInset = 16;
    static constexpr double kRadius = 22;

    StageCardShell(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent = nullptr);

    const OnboardingSlideSpec& slide() const { return m_slide; }
    QColor outlineColour() const { return m_slide.lightAccent; }

protected:
    // The height the content is drawn for; lower stages scale it down.
    virtual double contentHeight() const = 0;
    virtual void paintContent(QPainter& p, QSizeF size) = 0;
    // The card redraws (itself only) on every tick of the clocks it follows.
    void followPulse();
    void followAmbient();
    OnboardingClocks& clocks() const { return m_clocks; }

    void paintEvent(QPaintEvent* event) override;

private:
    OnboardingSlideSpec m_slide;
    OnboardingClocks& m_clocks;
};

} // namespace tv
