#include "partnership_dashboard_tab.h"

namespace tv {

PartnershipDashboardTab::PartnershipDashboardTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("partnershipDashboardTab");
}

} // namespace tv

#include "moc_partnership_dashboard_tab.cpp"
