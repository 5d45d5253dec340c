#pragma once
#include "stage_card_shell.h"

namespace tv {

// The first slide's picture: a live receivable ledger whose total counts up and down with the pulse above three bobbing rows.
class LedgerLiveCard final : public StageCardShell {
    Q_OBJECT
public:
    LedgerLiveCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent = nullptr);

protected:
    double contentHeight() const override;
    void paintContent(QPainter& p, QSizeF size) override;
};

} // namespace tv
