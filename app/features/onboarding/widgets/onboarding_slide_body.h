#pragma once
#include "features/onboarding/models/onboarding_slide.h"

#include <QtWidgets/QScrollArea>

class QLabel;
class QVBoxLayout;

namespace tv {

class OnboardingClocks;
class StageCardShell;

// One slide's page: its illustration card at the top and its words at the bottom of the height
// it is offered, scrolling when they do not fit. Below 560 pixels of height it is compact.
class OnboardingSlideBody : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kCompactBelow = 560;
    static constexpr int kStageMaxWidth = 460;
    static constexpr int kTextMaxWidth = 520;

    OnboardingSlideBody(int index, const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    StageCardShell* stage() const { return m_stage; }
    int stageHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMetrics();

    OnboardingSlideSpec m_slide;
    bool m_compact = false;
    QWidget* m_content;
    QVBoxLayout* m_column;
    StageCardShell* m_stage;
    QLabel* m_title;
    QLabel* m_body;
};

} // namespace tv
