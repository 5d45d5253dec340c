#include "partnership_partners_tab.h"

namespace tv {

PartnersTab::PartnersTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("partnersTab");
}

} // namespace tv

#include "moc_partnership_partners_tab.cpp"
