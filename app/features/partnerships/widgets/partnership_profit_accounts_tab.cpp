#include "partnership_profit_accounts_tab.h"

namespace tv {

ProfitAccountsTab::ProfitAccountsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("profitAccountsTab");
}

} // namespace tv

#include "moc_partnership_profit_accounts_tab.cpp"
