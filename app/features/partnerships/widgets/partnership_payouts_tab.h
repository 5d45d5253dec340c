#pragma once
// The "Payouts & Withdrawals" tab: the money paid out to partners, newest first.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class PayoutsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PayoutsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
