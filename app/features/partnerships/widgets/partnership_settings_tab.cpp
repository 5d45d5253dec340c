#include "partnership_settings_tab.h"

namespace tv {

PartnershipSettingsTab::PartnershipSettingsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("partnershipSettingsTab");
}

} // namespace tv

#include "moc_partnership_settings_tab.cpp"
