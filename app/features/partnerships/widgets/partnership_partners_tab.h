#pragma once
// The "Partners" tab: each partner's capital, equity share and agreed profit share.
#include "features/partnerships/widgets/partnership_tab.h"

#include "core/utils/money.h"

class QScrollArea;
class QVBoxLayout;

namespace tv {

class ProviderScope;
class KitButton;
class PartnershipTabStates;

class PartnersTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnersTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    // A balance as a share of the listed partners' total, active or not; 0 when the total is 0
    // or less.
    static double equityShare(Money balance, Money total);

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    void follow();
    void refresh();
    void openDialog();

    // The app's scope, held so that nothing here calls into a page that is going away.
    ProviderScope* m_scope;
    bool m_following = false;
    KitButton* m_add;
    PartnershipTabStates* m_pages;
    QWidget* m_empty;
    QScrollArea* m_listArea;
    QVBoxLayout* m_cards;
};

} // namespace tv
