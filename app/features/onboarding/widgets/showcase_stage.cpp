/*
 * Maps a slide's index to its illustration card, passing slide, clocks and parent straight through
 * to the constructor.
 */
#include "showcase_stage.h"

#include "brand_shield_card.h"
#include "ledger_live_card.h"
#include "multi_device_bridge_card.h"
#include "pos_scanner_card.h"
#include "profit_chart_card.h"

namespace tv {

StageCardShell* buildShowcaseStage(int index, const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
{
    switch (index) {
    case 0: return new LedgerLiveCard(slide, clocks, parent);
    case 1: return new PosScannerCard(slide, clocks, parent);
    case 2: return new ProfitChartCard(slide, clocks, parent);
    case 3: return new MultiDeviceBridgeCard(slide, clocks, parent);
    // No index yields null, so callers need no check; each call builds a new card.
    default: return new BrandShieldCard(slide, clocks, parent);
    }
}

} // namespace tv
