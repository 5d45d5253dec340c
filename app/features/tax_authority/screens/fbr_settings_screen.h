#pragma once
// Where the owner switches the tax-authority link on, enters the tax identity, answers the
// tier-1 questions, tests the sandbox, activates production and picks the default invoice mode;
// a second tab lists every exchange with the authority.
#include <QtWidgets/QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace tv {

class AppBar;
class DesktopLayoutScaffold;
class FbrAuditTab;
class FbrChoiceStep;
class FbrComplianceBanner;
class FbrEligibilityStep;
class FbrModuleCard;
class FbrProductionStep;
class FbrSandboxStep;
class FbrTaxProfileStep;

class FbrSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit FbrSettingsScreen(QWidget* parent = nullptr);

    static constexpr int kStackBelow = 650;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSetupTab();
    QWidget* buildDeskHeader();
    void showLayoutFor(bool framed);
    void selectTab(int index);
    void refresh();

    DesktopLayoutScaffold* m_frame = nullptr;
    AppBar* m_bar = nullptr;
    QTabBar* m_narrowTabs = nullptr;
    QTabBar* m_deskTabs = nullptr;
    QWidget* m_deskHeader = nullptr;
    QStackedWidget* m_state = nullptr;
    QLabel* m_error = nullptr;
    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_setupScroll = nullptr;
    FbrAuditTab* m_audit = nullptr;
    FbrComplianceBanner* m_banner = nullptr;
    FbrModuleCard* m_module = nullptr;
    QWidget* m_steps = nullptr;
    FbrTaxProfileStep* m_taxProfile = nullptr;
    FbrEligibilityStep* m_eligibility = nullptr;
    FbrChoiceStep* m_integrator = nullptr;
    FbrSandboxStep* m_sandbox = nullptr;
    FbrProductionStep* m_production = nullptr;
    FbrChoiceStep* m_defaultMode = nullptr;
};

// "FbrSettingsScreen" and the payment screen's invoice-mode part.
void registerTaxAuthorityPages();

} // namespace tv
