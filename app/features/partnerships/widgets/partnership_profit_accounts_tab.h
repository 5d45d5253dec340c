#pragma once
// The "Profit Accounts" tab: per partner the profit credited, paid out and still payable.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class ProfitAccountsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit ProfitAccountsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
