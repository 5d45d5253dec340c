#include "partnership_loss_tab.h"

namespace tv {

LossManagementTab::LossManagementTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("lossManagementTab");
}

} // namespace tv

#include "moc_partnership_loss_tab.cpp"
