#pragma once
// The installments ledger: the portfolio overview, the search, the four tabs and one card per
// plan, with the sheets and messages each card opens. The figures and the search's texts are
// worked out once per list the store publishes; a keystroke only picks the rows to show.
#include "features/installments/models/installment_model.h"
#include "features/installments/services/installment_portfolio.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tv {

class DesktopLayoutScaffold;
class InstallmentCardList;
class InstallmentOverview;
class KitButton;

class InstallmentsScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kAllTab = QStringLiteral("all");
    static inline const QString kActiveTab = QStringLiteral("active");
    static inline const QString kOverdueTab = QStringLiteral("overdue");
    static inline const QString kCompletedTab = QStringLiteral("completed");

    explicit InstallmentsScreen(QWidget* parent = nullptr);
    ~InstallmentsScreen() override;

    // The places in `plans` of those the tab and the query let through, in the list's order.
    // `haystacks` holds each plan's searched words, lower-cased (searchText()).
    static QList<int> filteredRows(const QList<InstallmentModel>& plans, const QStringList& haystacks, const QString& tab,
                                   const QString& query);
    // The customer's name, phone, item and guarantor, lower-cased, as the search looks into them.
    static QString searchText(const InstallmentModel& plan);

    void setSearchQuery(const QString& query);
    void selectTab(const QString& tab);
    const QString& searchQuery() const { return m_query; }
    const QString& selectedTab() const { return m_tab; }
    const InstallmentPortfolio& portfolio() const { return m_portfolio; }

    InstallmentCardList* cardList() const { return m_list; }
    InstallmentOverview* overview() const { return m_overview; }
    QLineEdit* searchBox() const { return m_search; }
    QPushButton* tabChip(const QString& tab) const;
    QWidget* emptyState() const { return m_empty; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* retryButton() const { return m_retry; }
    QToolButton* shareButton() const { return m_share; }
    QToolButton* refreshButton() const { return m_refresh; }
    KitButton* newPlanButton() const { return m_newPlan; }

    // The card menu's two writes; each says why when the store did not store it.
    QCoro::Task<bool> markCompleted(QString planId);
    QCoro::Task<bool> deletePlan(QString planId);
    // The question before a delete; "Delete" closes it and deletes.
    void confirmDelete(const QString& planId);
    void sharePortfolioSummary();

private:
    QWidget* buildAppBar();
    QWidget* buildHeader();
    void connectCards();
    QString symbol() const;
    void refresh();
    void refilter();
    void showTabCounts();

    QString m_query;
    QString m_tab = kAllTab;
    QList<InstallmentModel> m_plans;
    QStringList m_haystacks;
    InstallmentPortfolio m_portfolio;

    DesktopLayoutScaffold* m_frame = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_share = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_retry = nullptr;
    InstallmentCardList* m_list = nullptr;
    InstallmentOverview* m_overview = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_tabs;
    QWidget* m_empty = nullptr;
    KitButton* m_newPlan = nullptr;
};

// Registers the page of "/installments".
void registerInstallmentsPage();

} // namespace tv
