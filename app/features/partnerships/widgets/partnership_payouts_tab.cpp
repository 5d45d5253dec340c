#include "partnership_payouts_tab.h"

namespace tv {

PayoutsTab::PayoutsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("payoutsTab");
}

} // namespace tv

#include "moc_partnership_payouts_tab.cpp"
