#pragma once
// The "Partners" tab: each partner's capital, equity share and agreed profit share.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class PartnersTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnersTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
