#include "partnership_capital_tab.h"

namespace tv {

CapitalLedgerTab::CapitalLedgerTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("capitalLedgerTab");
}

} // namespace tv

#include "moc_partnership_capital_tab.cpp"
