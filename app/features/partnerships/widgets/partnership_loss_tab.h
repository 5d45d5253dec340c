#pragma once
// The "Loss Management" tab: the loss sharing method and how the latest loss falls to the partners.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class LossManagementTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit LossManagementTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
