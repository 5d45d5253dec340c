#pragma once
// The party hub: customers, suppliers and bank accounts on a tab each (totals, the searched,
// filtered and sorted list, add buttons and report actions) and a fourth tab with all entries.
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLineEdit;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tv {

class AppBar;
class DesktopLayoutScaffold;
class PartyHubTabPage;
class ProviderScope;

class PartyScreen : public QWidget {
    Q_OBJECT
public:
    explicit PartyScreen(int initialTab = 0, QWidget* parent = nullptr);

    int currentTab() const;
    // The same page opened again with another tab: moves there unless it is already shown.
    void setInitialTab(int tab);
    QString currentTabName() const;

    DesktopLayoutScaffold* frame() const { return m_frame; }
    AppBar* appBar() const { return m_bar; }
    QTabBar* tabBar() const { return m_tabs; }
    QWidget* searchBar() const { return m_searchBar; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* filterButton() const { return m_filter; }
    QToolButton* pdfButton() const { return m_pdf; }
    PartyHubTabPage* tabPage(int index) const;
    QWidget* allEntriesPage() const { return m_allEntries; }

    void openFilterSheet();
    void openReportChooser();

private:
    void tabChanged(int index);
    void reloadStores(bool withBanks);
    void openParty(const QString& route);
    void restyle();

    ProviderScope& m_scope;
    int m_initialTab;
    DesktopLayoutScaffold* m_frame = nullptr;
    AppBar* m_bar = nullptr;
    QTabBar* m_tabs = nullptr;
    QWidget* m_searchBar = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_filter = nullptr;
    QToolButton* m_pdf = nullptr;
    QToolButton* m_collection = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<PartyHubTabPage*> m_partyPages;
    QPointer<QWidget> m_allEntries;
};

} // namespace tv
