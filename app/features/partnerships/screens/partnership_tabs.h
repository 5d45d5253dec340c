#pragma once
// The workspace's twelve tabs in their order: their titles (English, translated when shown) and
// the tab each index makes.
#include <QtCore/QStringList>

class QWidget;

namespace tv {

class PartnershipTab;
class PartnershipWorkspace;

namespace partnership_tabs {

enum Index {
    dashboard = 0,
    partners,
    capitalLedger,
    profitLoss,
    profitDistribution,
    profitAccounts,
    payouts,
    lossManagement,
    reports,
    agreements,
    auditLogs,
    settings,
    count
};

const QStringList& titles();
PartnershipTab* make(int index, PartnershipWorkspace& workspace, QWidget* parent);

} // namespace partnership_tabs
} // namespace tv
