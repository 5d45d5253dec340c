#pragma once
// The owner's cashier hub at "/cashier-dashboard": the roster with each cashier's figures of the
// chosen period, the before/after comparison and the day by day audit, each with its PDF.
#include "features/cashiers/services/cashier_hub_names.h"
#include "features/cashiers/services/cashier_period.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QStackedWidget;
class QTabBar;

namespace tv {

class CashierAllocationNotifier;
class CashierCompareTab;
class CashierHubCardList;
class CashierHubDetailPanel;
class CashierHubHeader;
class CashierSalesFigures;
class CashierTrackingTab;
class DesktopLayoutScaffold;
struct CashierHubDetailView;

class CashierDashboardScreen : public QWidget {
    Q_OBJECT
public:
    // The cards list and the detail panel stand side by side from this width.
    static constexpr int kWideFrom = 900;

    explicit CashierDashboardScreen(QWidget* parent = nullptr);
    ~CashierDashboardScreen() override;

    // A cashier device gets only the page that sends it back to billing.
    bool isPosOnlyPage() const { return m_posOnly; }
    CashierSalesFigures* figures() const { return m_figures; }
    CashierHubHeader* header() const { return m_header; }
    QTabBar* tabBar() const { return m_tabs; }
    CashierHubCardList* cardList() const { return m_cardList; }
    CashierHubDetailPanel* detailPanel() const { return m_detail; }
    CashierTrackingTab* trackingTab() const { return m_tracking; }
    CashierCompareTab* compareTab() const { return m_compare; }
    const QList<CashierHubName>& cards() const { return m_cards; }
    const CashierPeriod& period() const { return m_period; }
    // The cashier names in card order, as the other tabs get them.
    QStringList cashierNames() const;
    // The detail panel's cashier: the chosen one when still listed, else the first.
    std::optional<QString> selectedCashier() const;

    // What the period chips and the date chip do.
    void chooseRange(const QString& key);
    void setCustomRange(CashierDateRange range);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPosOnlyPage();
    void buildHub();
    QWidget* buildCashiersTab();
    void refresh();
    void refreshCashiersTab();
    void refreshCards();
    void refreshDetail();
    void refreshHeader();
    void followWidth();
    CashierHubDetailView detailViewOf(const QString& name) const;
    const CashierSalesSummary* summaryOf(const CashierHubName& card) const;
    bool isOwnerDevice() const;
    // The owner's own device: true; elsewhere the refusal is said and false.
    bool mayChangeRoster();

    void select(const QString& name);
    void openDetailSheet(const QString& name);
    void renewPin(const CashierAllocationModel& entry);
    void toggleAccess(const CashierAllocationModel& entry);
    void confirmRemoveCashier(const CashierAllocationModel& entry);
    void confirmRemoveHistoricalCashier(const QString& name);
    void exportPdf(std::optional<QString> cashierName);
    void pickCustomDateRange();
    void loadOwnerCode();
    void copyOwnerCode();

    bool m_posOnly = false;
    bool m_wide = true;
    // The cards and the detail panel wait for the cashiers tab to be shown.
    bool m_cashiersStale = true;
    CashierAllocationNotifier* m_roster = nullptr;
    CashierSalesFigures* m_figures = nullptr;
    CashierPeriod m_period;
    std::optional<QString> m_selected;
    std::optional<QString> m_compareChosen;
    QString m_ownerCode;

    QList<CashierHubName> m_cards;
    // The summaries the cards were made from (shared with the figures' state).
    QList<CashierSalesSummary> m_summaries;
    CashierHubTotals m_totals;
    QStringList m_namesFed;
    QString m_compareFed;

    DesktopLayoutScaffold* m_frame = nullptr;
    CashierHubHeader* m_header = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStackedWidget* m_cashiersStack = nullptr;
    CashierHubCardList* m_cardList = nullptr;
    CashierHubDetailPanel* m_detail = nullptr;
    CashierCompareTab* m_compare = nullptr;
    CashierTrackingTab* m_tracking = nullptr;
};

void registerCashierDashboardPage();

} // namespace tv
