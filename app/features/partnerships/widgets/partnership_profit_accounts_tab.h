#pragma once
// The "Profit Accounts" tab: per partner the profit credited, paid out and still payable.
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_tab.h"

#include <QtCore/QPointer>

class QVBoxLayout;

namespace tv {

class PartnershipTabStates;

class ProfitAccountsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit ProfitAccountsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
    PartnershipTabStates* pages() const { return m_pages; }
    // The partners' cards, in the partners' order.
    QList<QWidget*> cards() const;

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    void follow();
    void refresh();

    PartnershipTabStates* m_pages;
    QWidget* m_column;
    QVBoxLayout* m_cards;
    // The partners and their accounts (all of them in one read), followed from the first time
    // the tab is on screen.
    QPointer<PartnersListNotifier> m_partners;
    QPointer<ProfitAccountsNotifier> m_accounts;
};

} // namespace tv
