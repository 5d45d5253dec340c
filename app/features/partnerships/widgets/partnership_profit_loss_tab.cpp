#include "partnership_profit_loss_tab.h"

namespace tv {

ProfitLossTab::ProfitLossTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("profitLossTab");
}

} // namespace tv

#include "moc_partnership_profit_loss_tab.cpp"
