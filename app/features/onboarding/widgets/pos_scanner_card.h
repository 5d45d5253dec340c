#pragma once
#include "stage_card_shell.h"

namespace tv {

// The second slide's picture: a paid paper bill beside a scanner window whose line sweeps with the pulse.
class PosScannerCard final : public StageCardShell {
    Q_OBJECT
public:
    PosScannerCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent = nullptr);

protected:
    double contentHeight() const override;
    void paintContent(QPainter& p, QSizeF size) override;
};

} // namespace tv
