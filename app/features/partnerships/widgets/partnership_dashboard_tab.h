#pragma once
// The "Dashboard" tab: the partnership's header, today's and the month's cash, the four summary cards,
// the quick operations, the latest capital movements and the live profit settlement.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class PartnershipDashboardTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnershipDashboardTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
