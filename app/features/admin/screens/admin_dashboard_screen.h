#pragma once
// The operator console: an app bar, the navigation of its eleven views (a side panel on wide
// windows, a drawer below 900 px) and the body showing the selected view, all in the console's
// own light or dark palette. It opens only while an operator is signed in; otherwise it hands
// over to the operator sign-in page.
#include "console_view.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace tv {

class AdminDashboardScreen : public QWidget, public admin::ConsoleFrame {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;
    static constexpr int kSidePanelWidth = 250;

    explicit AdminDashboardScreen(QWidget* parent = nullptr);
    ~AdminDashboardScreen() override;

    AdminNotifier& store() override { return *m_store; }
    admin::ConsoleFields& fields() override { return m_fields; }
    const admin::ConsolePalette& palette() const override { return m_palette; }
    bool isWide() const override { return width() >= kWideFrom; }
    void selectView(admin::ConsoleViewIndex index) override;
    void showSnack(const QString& text, admin::ConsoleSnack kind, int milliseconds = 4000) override;
    void fieldsChanged() override;
    QWidget* consoleWidget() override { return this; }

    admin::ConsoleViewIndex selectedView() const { return m_selected; }
    // The widget the body shows now: the view, or its empty stand-in while the view is to come.
    QWidget* shownView() const;
    bool isDrawerOpen() const { return m_drawerOpen; }
    void setDrawerOpen(bool open);
    // No operator signed in: the page only hands over to the sign-in page.
    bool isGuarded() const { return m_guarded; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame();
    QWidget* buildAppBar();
    QWidget* buildSidePanel();
    void placeParts();
    void applyPalette();
    void renderAll();
    void renderChrome();
    void exitToApp();
    static QCoro::Task<> loadInitialAdminInfo(QPointer<AdminDashboardScreen> self);

    AdminNotifier* m_store = nullptr;
    admin::ConsoleFields m_fields;
    admin::ConsolePalette m_palette = admin::ConsolePalette::light();
    admin::ConsoleViewIndex m_selected = admin::ConsoleViewIndex::dashboard;
    bool m_guarded = false;
    bool m_drawerOpen = false;
    // The layout the parts were last placed for; -1 before the first placing.
    int m_placedWide = -1;

    QWidget* m_side = nullptr;
    QWidget* m_main = nullptr;
    QVBoxLayout* m_frameLayout = nullptr;
    QWidget* m_scrim = nullptr;
    QFrame* m_appBar = nullptr;
    QHBoxLayout* m_topRow = nullptr;
    QVBoxLayout* m_appBarColumn = nullptr;
    QWidget* m_actions = nullptr;
    QToolButton* m_menu = nullptr;
    QLabel* m_shield = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QFrame* m_badge = nullptr;
    QLabel* m_badgeIcon = nullptr;
    QLabel* m_badgeText = nullptr;
    QToolButton* m_paletteToggle = nullptr;
    QPushButton* m_webAdmin = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_bell = nullptr;
    QPushButton* m_avatar = nullptr;
    QFrame* m_sideHeader = nullptr;
    QLabel* m_sideShield = nullptr;
    QLabel* m_sideName = nullptr;
    QLabel* m_sideEmail = nullptr;
    QWidget* m_navHolder = nullptr;
    QList<QPushButton*> m_nav;
    QFrame* m_sideDivider = nullptr;
    QPushButton* m_exit = nullptr;
    QStackedWidget* m_body = nullptr;
    // Each view is built the first time it is shown and kept while the console lives.
    QHash<int, QWidget*> m_built;
};

} // namespace tv
