#pragma once
#include "features/onboarding/models/onboarding_slide.h"

class QWidget;

namespace tv {

class OnboardingClocks;
class StageCardShell;

// The illustration card of a slide: ledger, scanner, profit, devices, and the shield for the
// fifth slide and any other index.
StageCardShell* buildShowcaseStage(int index, const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent);

} // namespace tv
