#include "dashboard_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/spinner.h"
#include "features/admin/state/admin_notifier.h"
#include "features/dashboard/services/mobile_home_rules.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/dashboard/widgets/desktop_dashboard_view.h"
#include "features/dashboard/widgets/home_announcement_popup.h"
#include "features/dashboard/widgets/mobile_home_view.h"
#include "core/providers/device_permission_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

QEvent::Type afterFirstFrameEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

DashboardScreen::DashboardScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("dashboardScreen");
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSizeConstraint(QLayout::SetNoConstraint);

    m_cashierPage = new QWidget(this);
    m_cashierPage->setObjectName("dashboardCashierWait");
    auto* wait = new QVBoxLayout(m_cashierPage);
    wait->addStretch(1);
    wait->addWidget(new Spinner(32, m_cashierPage), 0, Qt::AlignCenter);
    wait->addStretch(1);
    m_stack->addWidget(m_cashierPage);

    // The device's role can change while the home shows (the owner makes it a cashier).
    connect(&devicePermissionProvider(), &Notifier::changed, this, &DashboardScreen::choose);
    connect(&adminProvider(), &Notifier::changed, this, [this] {
        const AdminState& s = adminProvider().state();
        if (!s.announcements.isEmpty() && !m_popupOpen)
            checkAnnouncements(s.announcements);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationResumed();
    });
}

DashboardScreen::~DashboardScreen()
{
    // This home no longer follows the figures.
    if (m_figures)
        m_figures->unfollow();
}

HomeAnnouncementPopup* DashboardScreen::announcementPopup() const
{
    return m_popup;
}

QSize DashboardScreen::minimumSizeHint() const
{
    QWidget* current = m_stack->currentWidget();
    QSize least = current ? current->minimumSizeHint() : QSize(0, 0);
    if (m_shown == Shown::desktop)
        least.setWidth(0);
    return least;
}

void DashboardScreen::applicationResumed()
{
    startDetached(adminProvider().loadPublicConfig());
}

void DashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        choose();
}

void DashboardScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    choose();
    // The figures of a business switched to meanwhile are new ones.
    if (m_shown == Shown::desktop || m_shown == Shown::mobile)
        followFigures();
    if (!m_firstFrameDone) {
        m_firstFrameDone = true;
        // The repaint that draws the home is posted once it shows, at the low priority Qt gives
        // repaints, so a call queued from here would run before it. By the time a queued call
        // runs the repaint is waiting, and a low-priority event posted then is handled after it.
        QTimer::singleShot(0, this, [this] { QCoreApplication::postEvent(this, new QEvent(afterFirstFrameEvent()), Qt::LowEventPriority); });
    } else if (m_figures) {
        // Back on the home: its figures are read again behind the ones it shows.
        m_figures->readSoon();
    }
}

bool DashboardScreen::event(QEvent* event)
{
    if (event->type() == afterFirstFrameEvent()) {
        afterFirstFrame();
        return true;
    }
    return QWidget::event(event);
}

void DashboardScreen::choose()
{
    Shown next = Shown::mobile;
    if (frameSeesCashier())
        next = Shown::cashier;
    else if (width() >= kWideFrom)
        next = Shown::desktop;
    if (next == m_shown)
        return;
    m_shown = next;
    switch (next) {
    case Shown::cashier:
        m_stack->setCurrentWidget(m_cashierPage);
        if (!m_leavingForCounter) {
            m_leavingForCounter = true;
            // A cashier never sees either home; the counter follows once this frame is drawn.
            QTimer::singleShot(0, this, [this] {
                m_leavingForCounter = false;
                if (isVisible() && m_shown == Shown::cashier)
                    routerProvider().go(QStringLiteral("/pos"));
            });
        }
        return;
    case Shown::desktop:
        followFigures();
        if (!m_desktop) {
            // Made in place, each widget styled once: moving the page into the frame, and the
            // frame into this screen, would style every one of them again.
            m_desktop = new DesktopLayoutScaffold([](QWidget* frame) { return new DesktopDashboardView(frame); }, QStringLiteral("/dashboard"),
                                                  std::nullopt, this);
            m_stack->addWidget(m_desktop);
        }
        m_stack->setCurrentWidget(m_desktop);
        updateGeometry();
        return;
    case Shown::mobile:
        followFigures();
        if (!m_mobile) {
            m_mobile = new MobileHomeView;
            m_stack->addWidget(m_mobile);
        }
        m_stack->setCurrentWidget(m_mobile);
        updateGeometry();
        return;
    case Shown::none:
        return;
    }
}

void DashboardScreen::followFigures()
{
    // A cashier's device never shows them: only a home that shows follows its figures.
    if (m_figures)
        return;
    m_figures = &homeFiguresProvider(AppContext::current().scope());
    m_figures->follow();
}

void DashboardScreen::afterFirstFrame()
{
    // Started without waiting: the operator's configuration keeps its own failure. The home's
    // figures read themselves from the books and follow them; no book is loaded for the home.
    startDetached(adminProvider().loadPublicConfig());
    startDetached(adminProvider().refreshAll());
    const AdminState& s = adminProvider().state();
    if (!s.announcements.isEmpty() && !m_popupOpen)
        checkAnnouncements(s.announcements);
}

void DashboardScreen::checkAnnouncements(const QList<AdminAnnouncement>& announcements)
{
    if (!isVisible() || m_popupOpen || homeRunValues().announcementShown || m_shown == Shown::cashier)
        return;
    const QList<AdminAnnouncement> eligible = mobile_home::eligibleAnnouncements(announcements, window()->width());
    if (eligible.isEmpty())
        return;
    m_popupOpen = true;
    QTimer::singleShot(0, this, [this, eligible] {
        if (!isVisible()) {
            m_popupOpen = false;
            return;
        }
        m_popup = new HomeAnnouncementPopup(eligible, this);
        connect(m_popup, &QDialog::finished, this, [this] {
            m_popupOpen = false;
            if (m_popup)
                m_popup->deleteLater();
            m_popup = nullptr;
        });
        m_popup->open();
    });
}

TV_START_ONLY void registerDashboardPages()
{
    PageRegistry::instance().add(QStringLiteral("DashboardScreen"), [](const QVariantMap&) { return new DashboardScreen; });
}

} // namespace tv

#include "moc_dashboard_screen.cpp"
