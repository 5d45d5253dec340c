#pragma once
#include "stage_card_shell.h"

namespace tv {

// The fourth slide's picture: the owner's phone linked to a POS counter, packets travelling between them.
class MultiDeviceBridgeCard final : public StageCardShell {
    Q_OBJECT
public:
    MultiDeviceBridgeCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent = nullptr);

protected:
    double contentHeight() const override;
    void paintContent(QPainter& p, QSizeF size) override;
};

} // namespace tv
