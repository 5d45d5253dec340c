#pragma once
#include "stage_card_shell.h"

namespace tv {

// The fifth slide's picture: the logo breathing inside turning shield rings, beside the security badges.
class BrandShieldCard final : public StageCardShell {
    Q_OBJECT
public:
    BrandShieldCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent = nullptr);

protected:
    double contentHeight() const override;
    void paintContent(QPainter& p, QSizeF size) override;
};

} // namespace tv
