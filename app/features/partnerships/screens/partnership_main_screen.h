#pragma once
// The partnership workspace, "/partnership": the app bar with the partnership picker and its
// three actions, the strip of tab chips and the tab area, which follows the partnership worked
// on. A tab is made the first time it is shown, so a tab never opened reads nothing.
#include "features/partnerships/models/partnership_model.h"
#include "features/partnerships/screens/partnership_workspace.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace tv {

class DesktopLayoutScaffold;
class ElidedLabel;
class PartnershipCategoryStrip;
class PartnershipEmptyView;
class PartnershipTab;
class Spinner;

class PartnershipMainScreen : public QWidget, public PartnershipWorkspace {
    Q_OBJECT
public:
    // What the tab area shows.
    enum Area { loadingArea = 0, errorArea, emptyArea, tabsArea };

    explicit PartnershipMainScreen(QWidget* parent = nullptr);
    ~PartnershipMainScreen() override;

    QWidget* page() override { return this; }
    ProviderScope& scope() override { return m_scope; }
    QString businessName() const override { return m_businessName; }
    bool periodLocked() const override { return m_periodLocked; }
    bool setPeriodLocked(bool locked) override;
    bool isSeeding() const override { return m_seeding; }
    void seedDemoData() override;
    void printPartnershipSummary() override;

    // The demo action and the summary print, awaited; the print answers whether a PDF went to
    // the print dialog.
    QCoro::Task<> seedDemo();
    QCoro::Task<bool> printSummary();
    void openCreateDialog();

    // Shows the tab (as its chip does), making it the first time.
    void showTab(int index);
    int currentTab() const { return m_current; }
    // The tab made for the index, or null while it was never shown.
    PartnershipTab* tab(int index) const { return m_tabs.value(index); }
    Area area() const;

    PartnershipCategoryStrip* strip() const { return m_strip; }
    QComboBox* picker() const { return m_picker; }
    QLabel* subtitle() const;
    QLabel* errorLabel() const { return m_error; }
    PartnershipEmptyView* emptyView() const { return m_empty; }
    QToolButton* printButton() const { return m_print; }
    QToolButton* demoButton() const { return m_demo; }
    QToolButton* createButton() const { return m_create; }

private:
    QWidget* buildAppBar();
    QWidget* buildTabArea();
    void followProviders();
    void refresh();
    void refreshPicker();
    void pick(int row);
    void showOnScreen();
    void setSeeding(bool seeding);
    void restyle();
    // After a business switch every tab is made again, on the new business's providers.
    void dropTabs();
    void deleteTabs();
    void remakeTabs();
    QCoro::Task<> loadBusinessInfo();

    ProviderScope& m_scope;
    QString m_businessName = QStringLiteral("My Business");
    bool m_periodLocked = true;
    bool m_seeding = false;
    int m_current = 0;
    std::optional<PartnershipModel> m_partnership;

    DesktopLayoutScaffold* m_frame = nullptr;
    QToolButton* m_back = nullptr;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_subtitle = nullptr;
    QComboBox* m_picker = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_demo = nullptr;
    Spinner* m_demoSpinner = nullptr;
    QToolButton* m_create = nullptr;
    PartnershipCategoryStrip* m_strip = nullptr;
    QStackedWidget* m_area = nullptr;
    QLabel* m_error = nullptr;
    PartnershipEmptyView* m_empty = nullptr;
    QStackedWidget* m_tabStack = nullptr;
    QList<PartnershipTab*> m_tabs;
};

// Registers the page of "/partnership".
void registerPartnershipMainScreen();

} // namespace tv
