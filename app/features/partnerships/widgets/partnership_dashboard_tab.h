#pragma once
// The "Dashboard" tab: the partnership's header, today's and the month's cash, the four summary cards,
// the quick operations, the latest capital movements and the live profit settlement.
#include "features/partnerships/widgets/partnership_tab.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace tv {

class ElidedLabel;
class KitButton;
class LiveCashSummaryNotifier;
class PartnershipLiveCard;
class PartnershipTabStates;

class PartnershipDashboardTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnershipDashboardTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
    ~PartnershipDashboardTab() override;

    PartnershipLiveCard* liveCard() const { return m_live; }

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    // The providers are touched the first time the tab is on screen, not before.
    void follow();
    // The live summary reads on the cash books' writes only while a screen follows it: this tab
    // does while it is on screen.
    void followLive(bool on);
    void showHeader();
    void showLive();
    void showPartners();
    void showPayouts();
    void showLedger();
    void settle();
    void restyle();

    bool m_following = false;
    QPointer<LiveCashSummaryNotifier> m_liveFollowed;
    ElidedLabel* m_name = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_facts = nullptr;
    QLabel* m_notes = nullptr;
    PartnershipLiveCard* m_live = nullptr;
    PartnershipTabStates* m_summary = nullptr;
    QFrame* m_cards[4] = {};
    QLabel* m_cardValues[4] = {};
    QLabel* m_recentTitle = nullptr;
    PartnershipTabStates* m_recent = nullptr;
    QVBoxLayout* m_tiles = nullptr;
};

} // namespace tv
