#pragma once
// The "Profit Distribution" tab: every distribution row of the partnership, newest first.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class ProfitDistributionTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit ProfitDistributionTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
