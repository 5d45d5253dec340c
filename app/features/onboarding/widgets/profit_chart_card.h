#pragma once
#include "stage_card_shell.h"

namespace tv {

// The third slide's picture: a profit figure over weekday bars that grow with the pulse.
class ProfitChartCard final : public StageCardShell {
    Q_OBJECT
public:
    ProfitChartCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent = nullptr);

protected:
    double contentHeight() const override;
    void paintContent(QPainter& p, QSizeF size) override;
};

} // namespace tv
