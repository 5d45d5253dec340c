#include "partnership_reports_tab.h"

namespace tv {

PartnershipReportsTab::PartnershipReportsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("partnershipReportsTab");
}

} // namespace tv

#include "moc_partnership_reports_tab.cpp"
