#pragma once
// The billing counter at "/pos": the home of cashier devices and a module of the owner's app. Its
// frame holds the header of phone windows and cashier devices with the counter's tools, the tabs
// "Sale" and "Bills", the keyboard-wedge scanner (on while "Sale" shows), the bottom navigation of
// phone windows, the desktop frame of wide ones, and the back rule: a cashier never leaves the
// counter by going back.
#include <QtWidgets/QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tv {

class DesktopLayoutScaffold;
class HardwareBarcodeListener;
class OverflowToolRow;
class SaleTab;

class POSBillingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 850;

    explicit POSBillingScreen(QWidget* parent = nullptr);
    ~POSBillingScreen() override;

    SaleTab* saleTab() const { return m_sale; }
    QTabBar* tabs() const { return m_tabs; }
    QWidget* header() const { return m_header; }
    QWidget* bottomNavigation() const { return m_bottomNav; }
    // The header's tools: those a narrow window has no room for wait in its "more" menu.
    OverflowToolRow* headerTools() const { return m_tools; }
    HardwareBarcodeListener* scanListener() const { return m_listener; }
    DesktopLayoutScaffold* frame() const { return m_frame; }

    // A back request (the system's back key): a cashier gets the terminal dialog, anyone else
    // goes back, or to the dashboard when there is nothing to go back to.
    void requestBack();
    // "Lock Screen", "Log Out" or "Cancel" for this cashier terminal.
    void showCashierExitDialog();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBottomNavigation();
    void refreshHeader();
    void followFrame();
    void onBottomNavTapped(int index);

    DesktopLayoutScaffold* m_frame;
    QWidget* m_header;
    QToolButton* m_lead = nullptr;
    QLabel* m_cashierLine = nullptr;
    OverflowToolRow* m_tools = nullptr;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    SaleTab* m_sale;
    QWidget* m_bottomNav;
    HardwareBarcodeListener* m_listener;
};

} // namespace tv
