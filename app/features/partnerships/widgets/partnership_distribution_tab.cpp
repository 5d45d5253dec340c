#include "partnership_distribution_tab.h"

namespace tv {

ProfitDistributionTab::ProfitDistributionTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("profitDistributionTab");
}

} // namespace tv

#include "moc_partnership_distribution_tab.cpp"
