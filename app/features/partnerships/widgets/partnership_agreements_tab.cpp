#include "partnership_agreements_tab.h"

namespace tv {

AgreementsTab::AgreementsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("agreementsTab");
}

} // namespace tv

#include "moc_partnership_agreements_tab.cpp"
