/*
 * Keeps a tab's partnership and on-screen flag, storing each before its hook runs; the on-screen
 * hook is skipped when the flag does not change.
 */
#include "partnership_tab.h"

namespace tv {

PartnershipTab::PartnershipTab(PartnershipWorkspace& workspace, QWidget* parent) : QWidget(parent), m_workspace(workspace) {}

void PartnershipTab::setPartnership(const PartnershipModel& partnership)
{
    m_partnership = partnership;
    partnershipChanged();
}

void PartnershipTab::setOnScreen(bool onScreen)
{
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    onScreenChanged();
}

} // namespace tv

#include "moc_partnership_tab.cpp"
