/*
 * Holds the two tables that turn a tab index into something to show: titles() gives the chip texts
 * for the strip, and make() builds the widget when the page first opens that tab. Both follow the
 * Index enum, whose last entry, count, is the number of tabs the page loops over. A new tab
 * therefore needs an entry in the enum, in the titles and in the switch.
 */
#include "partnership_tabs.h"

#include "features/partnerships/widgets/partnership_agreements_tab.h"
#include "features/partnerships/widgets/partnership_audit_tab.h"
#include "features/partnerships/widgets/partnership_capital_tab.h"
#include "features/partnerships/widgets/partnership_dashboard_tab.h"
#include "features/partnerships/widgets/partnership_distribution_tab.h"
#include "features/partnerships/widgets/partnership_loss_tab.h"
#include "features/partnerships/widgets/partnership_partners_tab.h"
#include "features/partnerships/widgets/partnership_payouts_tab.h"
#include "features/partnerships/widgets/partnership_profit_accounts_tab.h"
#include "features/partnerships/widgets/partnership_profit_loss_tab.h"
#include "features/partnerships/widgets/partnership_reports_tab.h"
#include "features/partnerships/widgets/partnership_settings_tab.h"

namespace tv::partnership_tabs {

// The list is built on the first call and lives until the program ends, so the reference may be
// kept.
const QStringList& titles()
{
    // Matched to the enum by position alone: "Capital Ledger" is third and capitalLedger is 2. A
    // title out of place would put the wrong name on a tab without any error when building.
    static const QStringList kTitles{
        QStringLiteral("Dashboard"),       QStringLiteral("Partners"),        QStringLiteral("Capital Ledger"),
        QStringLiteral("Profit & Loss"),   QStringLiteral("Profit Distribution"), QStringLiteral("Profit Accounts"),
        QStringLiteral("Payouts & Withdrawals"), QStringLiteral("Loss Management"), QStringLiteral("Reports & Statements"),
        QStringLiteral("Agreements"),      QStringLiteral("Audit Logs"),      QStringLiteral("Settings"),
    };
    return kTitles;
}

// Makes a new tab on each call and keeps no record of it; the parent owns it, and the page
// remembers it in m_tabs.
PartnershipTab* make(int index, PartnershipWorkspace& workspace, QWidget* parent)
{
    switch (index) {
    case dashboard: return new PartnershipDashboardTab(workspace, parent);
    case partners: return new PartnersTab(workspace, parent);
    case capitalLedger: return new CapitalLedgerTab(workspace, parent);
    case profitLoss: return new ProfitLossTab(workspace, parent);
    case profitDistribution: return new ProfitDistributionTab(workspace, parent);
    case profitAccounts: return new ProfitAccountsTab(workspace, parent);
    case payouts: return new PayoutsTab(workspace, parent);
    case lossManagement: return new LossManagementTab(workspace, parent);
    case reports: return new PartnershipReportsTab(workspace, parent);
    case agreements: return new AgreementsTab(workspace, parent);
    case auditLogs: return new AuditLogsTab(workspace, parent);
    case settings: return new PartnershipSettingsTab(workspace, parent);
    // Reached by count and by numbers outside the enum. The page uses the result without a null
    // check, relying on showTab() to let only valid indexes through.
    default: return nullptr;
    }
}

} // namespace tv::partnership_tabs
