#pragma once
// The home of the application at "/dashboard": a cashier device goes on to the counter, a wide
// window gets the desktop frame with the desktop dashboard, a narrow one the mobile home.
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QStackedLayout;

namespace tv {

class DesktopLayoutScaffold;
class HomeAnnouncementPopup;
class HomeFiguresNotifier;
class MobileHomeView;
struct AdminAnnouncement;

class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shown { none, cashier, desktop, mobile };
    // From this width on the desktop frame shows.
    static constexpr int kWideFrom = 850;

    explicit DashboardScreen(QWidget* parent = nullptr);
    ~DashboardScreen() override;

    Shown shown() const { return m_shown; }
    // Each is built the first time its layout is called for and kept from then on, so switching
    // across the breakpoint keeps its state; null until then.
    MobileHomeView* mobileHome() const { return m_mobile; }
    DesktopLayoutScaffold* desktopFrame() const { return m_desktop; }
    HomeAnnouncementPopup* announcementPopup() const;
    bool isPopupOpen() const { return m_popupOpen; }

    // The application came back to the foreground.
    void applicationResumed();

    // The wide form gives way to the narrow one below the breakpoint, so while it shows the
    // screen asks for no width of its own and the window can narrow to the phone layout.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    void afterFirstFrame();
    void followFigures();
    void checkAnnouncements(const QList<AdminAnnouncement>& announcements);

    QStackedLayout* m_stack;
    QWidget* m_cashierPage;
    MobileHomeView* m_mobile = nullptr;
    DesktopLayoutScaffold* m_desktop = nullptr;
    HomeAnnouncementPopup* m_popup = nullptr;
    // The home's figures, gone when a business switch disposes them.
    QPointer<HomeFiguresNotifier> m_figures;
    Shown m_shown = Shown::none;
    bool m_firstFrameDone = false;
    bool m_popupOpen = false;
    bool m_leavingForCounter = false;
};

void registerDashboardPages();

} // namespace tv
