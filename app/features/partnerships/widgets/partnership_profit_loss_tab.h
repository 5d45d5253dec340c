#pragma once
// The "Profit & Loss" tab: the profit calculations as statement cards, newest first.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class ProfitLossTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit ProfitLossTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
