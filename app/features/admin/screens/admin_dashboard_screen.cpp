/*
 * Builds the operator console: an app bar, a side panel for navigation and a stack of views made
 * when first selected. Store changes and edits to the shared fields lead to renderAll, which
 * updates the frame and the view on show; a palette change goes through applyPalette, which ends
 * in the same call. placeParts switches between a fixed side panel on wide windows and a drawer
 * over the body on narrow ones. Without a signed-in operator none of this is built, and the
 * m_guarded flag keeps the methods away from the missing parts.
 */
#include "admin_dashboard_screen.h"

#include "admin_pages.h"
#include "core/config/build_settings.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/admin/services/admin_auth_service.h"
#include "features/admin/services/operator_session.h"
#include "features/admin/state/admin_notifier.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <array>

namespace tv {

using namespace admin;

namespace {

// One navigation entry together with the function that makes its view. Label, icon and view stay
// in step because the side panel, applyPalette and selectView all use the same index into the
// table.
struct ConsoleNavItem {
    const char* label;
    IconKind icon;
    // May return null; selectView then puts an empty widget in the view's place.
    ConsoleView* (*make)(ConsoleFrame&, QWidget*);
};

// In the navigation's order: an entry's place is its view's index.
const std::array<ConsoleNavItem, 11> kConsoleNavItems{{
    {"Dashboard", IconKind::gridView, makeDashboardView},
    {"Push Notifications", IconKind::bellRinging, makePushComposerView},
    {"Admin Credentials", IconKind::shieldLock, makeCredentialsView},
    {"Merchants", IconKind::people, makeMerchantsView},
    {"Referral Program", IconKind::savings, makeReferralProgramView},
    {"Audit Logs", IconKind::history, makeAuditLogView},
    {"Promotions", IconKind::campaign, makePromotionsView},
    {"Dashboard Banners", IconKind::image, makeBannersView},
    {"Ad Campaigns", IconKind::barChart, makeAdCampaignsView},
    {"Recycle Bin", IconKind::deleteSweep, makeRecycleBinView},
    {"Settings", IconKind::settings, makeSettingsView},
}};

int consoleNavIndex(ConsoleViewIndex index)
{
    // The result is used directly as an array index, so it must be in range: 10 stays 10, the last
    // entry, while 11 and -1 become 0.
    const int i = int(index);
    // Anything outside the list shows the dashboard.
    return i >= 0 && i < int(kConsoleNavItems.size()) ? i : 0;
}

// No icon is set here, because its colour depends on the palette; applyPalette supplies it and
// renews it on each switch.
QToolButton* consoleIconButton(const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(36, 36);
    return b;
}

SnackKind consoleSnackKind(ConsoleSnack kind)
{
    // Each console kind has its own case; the return after the switch covers a value outside the
    // enumeration.
    switch (kind) {
    case ConsoleSnack::success:
        return SnackKind::success;
    case ConsoleSnack::notice:
        return SnackKind::warning;
    case ConsoleSnack::missing:
        return SnackKind::refused;
    case ConsoleSnack::error:
        return SnackKind::error;
    case ConsoleSnack::info:
        return SnackKind::accent;
    }
    return SnackKind::info;
}

} // namespace

AdminDashboardScreen::AdminDashboardScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("adminDashboardScreen");
    // The console is English as written, whatever the shop's language.
    setProperty("tvData", true);
    // The check comes before anything is built. On this path the store and the widgets are never
    // set up, so a method that uses them has to test m_guarded first.
    if (!operator_session::signedIn()) {
        // The console shows nothing of its own before a sign-in: the sign-in page takes its place,
        // after the router has finished placing this page.
        m_guarded = true;
        // With this page as the timer's context, the navigation is dropped if the page is
        // destroyed before the event loop runs it.
        QTimer::singleShot(0, this, [] { routerProvider().go(QStringLiteral("/admin/login")); });
        return;
    }
    // The store has to be set before buildFrame, whose last step, placeParts, already reads its
    // state to fill the title bar.
    m_store = &adminProvider();
    // A store the shop's home made before has not read the console's own data yet.
    startDetached(m_store->loadConsoleData());
    buildFrame();
    // Connected after buildFrame, since renderAll writes to labels that exist only from then on. A
    // change before this point is not lost: selecting the first view below renders the current
    // state.
    connect(m_store, &Notifier::changed, this, &AdminDashboardScreen::renderAll);
    selectView(ConsoleViewIndex::dashboard);
    applyPalette();
    // The credentials arrive later; until then the avatar and the side panel show their fallback
    // texts.
    startDetached(loadInitialAdminInfo(QPointer<AdminDashboardScreen>(this)));
}

AdminDashboardScreen::~AdminDashboardScreen() = default;

// A coroutine that may outlast the page, so it takes a guarded pointer as a parameter and does not
// rely on the object still being there.
QCoro::Task<> AdminDashboardScreen::loadInitialAdminInfo(QPointer<AdminDashboardScreen> self)
{
    QCoro::Task<AdminCredentials> reading = AdminAuthService::getCredentials();
    const AdminCredentials stored = co_await std::move(reading);
    // The page may have been closed during the wait; the pointer is null then and the result is
    // dropped.
    if (!self)
        co_return;
    self->m_fields.operatorName = stored.name;
    self->m_fields.operatorEmail = stored.email;
    // Redraws the side panel, the avatar and the view on show, which may display these fields too.
    self->fieldsChanged();
}

// Creates the main column, the scrim and the side panel, in that order. Positions and visibility
// are left to placeParts, which uses all of them and therefore comes last.
void AdminDashboardScreen::buildFrame()
{
    m_main = new QWidget(this);
    m_main->setObjectName("consoleMain");
    auto* column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());
    m_body = new QStackedWidget(m_main);
    m_body->setObjectName("consoleBody");
    column->addWidget(m_body, 1);

    // The body is laid out, its left margin the side panel's room on wide windows; the panel and
    // the drawer's scrim float over it.
    m_frameLayout = new QVBoxLayout(this);
    m_frameLayout->setContentsMargins(0, 0, 0, 0);
    m_frameLayout->addWidget(m_main);

    m_scrim = new QWidget(this);
    m_scrim->setObjectName("consoleDrawerScrim");
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    m_scrim->setStyleSheet(QStringLiteral("#consoleDrawerScrim { background: rgba(0,0,0,0.45); }"));
    // A plain widget has no click signal, so eventFilter watches the scrim for the tap that closes
    // the drawer.
    m_scrim->installEventFilter(this);
    m_scrim->hide();
    m_side = buildSidePanel();
    placeParts();
}

// Creates the title row and the action buttons. The actions are left out of any layout here,
// because placeParts decides whether they go in the title row or below it.
QWidget* AdminDashboardScreen::buildAppBar()
{
    m_appBar = new QFrame(m_main);
    m_appBar->setObjectName("consoleAppBar");
    m_appBarColumn = new QVBoxLayout(m_appBar);
    m_appBarColumn->setContentsMargins(12, 8, 12, 8);
    m_appBarColumn->setSpacing(6);
    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(8);
    m_appBarColumn->addLayout(m_topRow);

    m_menu = consoleIconButton("consoleMenuButton", m_appBar);
    m_menu->setToolTip(QStringLiteral("Menu"));
    connect(m_menu, &QToolButton::clicked, this, [this] { setDrawerOpen(!m_drawerOpen); });
    m_shield = new QLabel(m_appBar);
    m_shield->setObjectName("consoleTitleIcon");
    m_shield->setFixedSize(26, 26);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new QLabel(QStringLiteral("Super Admin Panel"), m_appBar);
    m_title->setObjectName("consoleTitle");
    // The title gives way before the actions do: its full width must not hold the window at
    // the wide layout's width, or the console could never be narrowed to its drawer.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_version = new QLabel(m_appBar);
    m_version->setObjectName("consoleVersion");
    titles->addWidget(m_title);
    titles->addWidget(m_version);

    // The badge is always created; renderChrome shows it while the state's maintenance mode is on.
    m_badge = new QFrame(m_appBar);
    m_badge->setObjectName("maintenanceBadge");
    auto* badgeRow = new QHBoxLayout(m_badge);
    badgeRow->setContentsMargins(8, 3, 10, 3);
    badgeRow->setSpacing(4);
    m_badgeIcon = new QLabel(m_badge);
    m_badgeIcon->setFixedSize(14, 14);
    m_badgeText = new QLabel(QStringLiteral("MAINTENANCE"), m_badge);
    m_badgeText->setObjectName("maintenanceBadgeText");
    badgeRow->addWidget(m_badgeIcon);
    badgeRow->addWidget(m_badgeText);

    m_actions = new QWidget(m_appBar);
    m_actions->setObjectName("consoleAppBarActions");
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    m_paletteToggle = consoleIconButton("paletteToggle", m_actions);
    // Replaces the whole palette and restyles at once. Views not on show take the new colours when
    // they are next selected, as selectView applies the palette too.
    connect(m_paletteToggle, &QToolButton::clicked, this, [this] {
        m_palette = m_palette.dark ? ConsolePalette::light() : ConsolePalette::darkPalette();
        applyPalette();
    });
    m_webAdmin = new QPushButton(QStringLiteral("HTML Web Admin"), m_actions);
    m_webAdmin->setObjectName("webAdminButton");
    m_webAdmin->setCursor(Qt::PointingHandCursor);
    connect(m_webAdmin, &QPushButton::clicked, this, [] {
        // Opened only where the system says it can; otherwise nothing happens.
        auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(plugin_names::urlLauncher);
        const QUrl page(QStringLiteral("/admin.html"));
        if (launcher && launcher->canLaunch(page))
            startDetached(launcher->launch(page));
    });
    m_refresh = consoleIconButton("refreshButton", m_actions);
    m_refresh->setToolTip(QStringLiteral("Refresh Data"));
    // The refresh runs on its own and the message does not wait for it; new data reaches the page
    // through the store's changed signal.
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        startDetached(m_store->refreshAll());
        showSnack(QStringLiteral("Refreshing admin data..."), ConsoleSnack::notice, 1000);
    });
    m_bell = consoleIconButton("bellButton", m_actions);
    m_bell->setToolTip(QStringLiteral("Push Notifications"));
    connect(m_bell, &QToolButton::clicked, this, [this] { selectView(ConsoleViewIndex::pushNotifications); });
    m_avatar = new QPushButton(m_actions);
    m_avatar->setObjectName("operatorAvatar");
    m_avatar->setFixedSize(34, 34);
    m_avatar->setCursor(Qt::PointingHandCursor);
    m_avatar->setToolTip(QStringLiteral("Admin Credentials"));
    connect(m_avatar, &QPushButton::clicked, this, [this] { selectView(ConsoleViewIndex::adminCredentials); });
    // The list type is spelled out because the buttons are of different classes, from which no
    // common element type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_paletteToggle, m_webAdmin, m_refresh, m_bell, m_avatar})
        actions->addWidget(w);

    m_topRow->addWidget(m_menu);
    m_topRow->addWidget(m_shield);
    m_topRow->addLayout(titles, 1);
    m_topRow->addWidget(m_badge);
    return m_appBar;
}

// Builds the header with the operator's name and e-mail, the scrollable entries and the exit
// button. The panel is a child of the page outside its layout, so placeParts has to give it a
// geometry.
QWidget* AdminDashboardScreen::buildSidePanel()
{
    auto* side = new QFrame(this);
    side->setObjectName("consoleSidePanel");
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_sideHeader = new QFrame(side);
    m_sideHeader->setObjectName("consoleSideHeader");
    auto* header = new QVBoxLayout(m_sideHeader);
    header->setContentsMargins(16, 20, 16, 16);
    header->setSpacing(4);
    m_sideShield = new QLabel(m_sideHeader);
    m_sideShield->setObjectName("sideShield");
    m_sideShield->setFixedSize(48, 48);
    m_sideShield->setAlignment(Qt::AlignCenter);
    m_sideName = new QLabel(m_sideHeader);
    m_sideName->setObjectName("sideOperatorName");
    m_sideEmail = new QLabel(m_sideHeader);
    m_sideEmail->setObjectName("sideOperatorEmail");
    for (QLabel* l : {m_sideName, m_sideEmail}) {
        // Plain text shows a name or address exactly as entered, even if it contains something
        // that looks like markup.
        l->setTextFormat(Qt::PlainText);
        // The width hint is ignored, so a long name cannot ask for more room than the panel has.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    header->addWidget(m_sideShield);
    header->addSpacing(6);
    header->addWidget(m_sideName);
    header->addWidget(m_sideEmail);
    column->addWidget(m_sideHeader);

    auto* scroll = new QScrollArea(side);
    scroll->setObjectName("consoleNavScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_navHolder = new QWidget(scroll);
    m_navHolder->setObjectName("consoleNavList");
    auto* list = new QVBoxLayout(m_navHolder);
    list->setContentsMargins(8, 8, 8, 8);
    list->setSpacing(2);
    // The buttons are appended in table order, so m_nav[i] belongs to entry i; selectView and
    // applyPalette depend on that.
    for (int i = 0; i < int(kConsoleNavItems.size()); ++i) {
        auto* entry = new QPushButton(QString::fromLatin1(kConsoleNavItems[size_t(i)].label), m_navHolder);
        entry->setObjectName(QStringLiteral("consoleNav_%1").arg(i));
        // A click flips the checked state by itself. selectView sets it again on each button, so
        // clicking the current entry does not leave it unchecked.
        entry->setCheckable(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setIconSize(QSize(20, 20));
        // The view is selected first; on a narrow window the drawer then closes, so that it does
        // not cover the chosen view.
        connect(entry, &QPushButton::clicked, this, [this, i] {
            selectView(ConsoleViewIndex(i));
            if (!isWide())
                setDrawerOpen(false);
        });
        list->addWidget(entry);
        m_nav << entry;
    }
    list->addStretch();
    scroll->setWidget(m_navHolder);
    column->addWidget(scroll, 1);

    m_sideDivider = new QFrame(side);
    m_sideDivider->setObjectName("consoleSideDivider");
    m_sideDivider->setFixedHeight(1);
    column->addWidget(m_sideDivider);
    m_exit = new QPushButton(QStringLiteral("Exit to App"), side);
    m_exit->setObjectName("exitToAppButton");
    m_exit->setCursor(Qt::PointingHandCursor);
    m_exit->setIconSize(QSize(20, 20));
    connect(m_exit, &QPushButton::clicked, this, &AdminDashboardScreen::exitToApp);
    auto* exitRow = new QVBoxLayout;
    exitRow->setContentsMargins(8, 8, 8, 12);
    exitRow->addWidget(m_exit);
    column->addLayout(exitRow);
    return side;
}

// The operator session is ended before the route changes, so leaving by this button always signs
// the operator out as well.
void AdminDashboardScreen::exitToApp()
{
    operator_session::end();
    routerProvider().go(QStringLiteral("/dashboard"));
}

void AdminDashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A guarded page can still be resized while it waits to be replaced, but it has no parts to
    // place.
    if (!m_guarded)
        placeParts();
}

bool AdminDashboardScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The release is consumed, so the tap that closes the drawer does nothing else.
    if (watched == m_scrim && event->type() == QEvent::MouseButtonRelease) {
        setDrawerOpen(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AdminDashboardScreen::setDrawerOpen(bool open)
{
    if (m_guarded)
        return;
    // A wide window shows the panel permanently, so a request to open the drawer has no effect
    // there.
    m_drawerOpen = open && !isWide();
    placeParts();
}

// Fits the parts to the current width. Moving the actions and redrawing the view happens only when
// the window crosses between wide and narrow; the geometry is set on each call, because the panel
// and the scrim are in no layout that would resize them.
void AdminDashboardScreen::placeParts()
{
    const bool wide = isWide();
    if (m_placedWide != int(wide)) {
        m_placedWide = int(wide);
        // Narrow windows keep the title on the first row and move the actions below it, so
        // neither is cut at phone width.
        m_topRow->removeWidget(m_actions);
        // The actions may be in either layout, so they are taken out of both; removing a widget
        // from a layout that does not hold it does nothing.
        m_appBarColumn->removeWidget(m_actions);
        if (wide)
            m_topRow->addWidget(m_actions);
        else
            m_appBarColumn->addWidget(m_actions, 0, Qt::AlignRight);
        m_menu->setVisible(!wide);
        // The drawer is marked closed on a wide window, so it does not reappear open when the
        // window is made narrow again.
        if (wide)
            m_drawerOpen = false;
        // The dashboard's grid and every other width-bound view follow the layout.
        if (m_body)
            renderAll();
    }
    const int w = width();
    const int h = height();
    if (wide) {
        m_scrim->hide();
        m_side->setGeometry(0, 0, kSidePanelWidth, h);
        m_side->show();
        // The left margin keeps the body clear of the panel that floats over it.
        m_frameLayout->setContentsMargins(kSidePanelWidth, 0, 0, 0);
    } else {
        m_frameLayout->setContentsMargins(0, 0, 0, 0);
        m_scrim->setGeometry(0, 0, w, h);
        m_scrim->setVisible(m_drawerOpen);
        // The drawer is at most 300 pixels wide and otherwise leaves 56 pixels of scrim to tap: a
        // 360 pixel window gives 300, a 320 pixel one 264. The inner limit keeps the width from
        // going negative.
        m_side->setGeometry(0, 0, std::min(300, std::max(0, w - 56)), h);
        m_side->setVisible(m_drawerOpen);
        // The scrim is raised first and the panel after it; in the other order the scrim would
        // cover the panel and take its clicks.
        if (m_drawerOpen) {
            m_scrim->raise();
            m_side->raise();
        }
    }
    // Comes after the geometry, because the name and e-mail are shortened to the panel's actual
    // width.
    renderChrome();
}

// Shows the view for an entry and makes it on the first visit. Built views are kept in m_built and
// in the stack, so returning to one finds the same widget as before.
void AdminDashboardScreen::selectView(ConsoleViewIndex index)
{
    if (m_guarded)
        return;
    const int i = consoleNavIndex(index);
    m_selected = ConsoleViewIndex(i);
    QWidget* view = m_built.value(i);
    if (!view) {
        view = kConsoleNavItems[size_t(i)].make(*this, m_body);
        // The placeholder is stored like a real view, so the factory is not asked again on the
        // next visit.
        if (!view) {
            // A view still to come shows an empty body.
            view = new QWidget(m_body);
            view->setObjectName(QStringLiteral("consoleEmptyView_%1").arg(i));
        }
        m_built.insert(i, view);
        m_body->addWidget(view);
    }
    m_body->setCurrentWidget(view);
    // Every button is set, which also unchecks the entry that was selected before.
    for (int n = 0; n < m_nav.size(); ++n)
        m_nav[n]->setChecked(n == i);
    // Has to follow the two steps above: it colours the navigation icons by their checked state
    // and ends in renderAll, which draws the widget now current in the stack.
    applyPalette();
}

QWidget* AdminDashboardScreen::shownView() const
{
    // Null while there is no body, as on a guarded page.
    return m_body ? m_body->currentWidget() : nullptr;
}

void AdminDashboardScreen::showSnack(const QString& text, ConsoleSnack kind, int milliseconds)
{
    SnackBar::show(this, text, consoleSnackKind(kind), std::chrono::milliseconds(milliseconds));
}

// Called after the shared fields were changed. The fields send no signal of their own, so without
// this call the page would show the old values until the next redraw.
void AdminDashboardScreen::fieldsChanged()
{
    renderAll();
}

// Renders the frame and the view on show, not the hidden ones; those catch up when selectView
// brings them forward.
void AdminDashboardScreen::renderAll()
{
    if (m_guarded)
        return;
    renderChrome();
    // The placeholder of a missing view is a plain widget, so the cast gives null and it is passed
    // over.
    if (auto* view = dynamic_cast<ConsoleView*>(shownView()))
        view->render(m_store->state());
}

// Fills in the parts around the view from the store's state and the shared fields. It needs the
// side panel to exist, as it measures the room for the texts there.
void AdminDashboardScreen::renderChrome()
{
    const AdminState& state = m_store->state();
    m_version->setText(state.appVersion);
    m_badge->setVisible(state.maintenanceMode);
    const QString name = m_fields.operatorName;
    // A name such as "amina" gives "A"; without a name the avatar shows "SA".
    m_avatar->setText(name.isEmpty() ? QStringLiteral("SA") : name.left(1).toUpper());
    // The deployment's operator e-mail stands in for an empty field.
    const QString email = m_fields.operatorEmail.isEmpty() ? operatorEmail() : m_fields.operatorEmail;
    const QString shownName = name.isEmpty() ? QStringLiteral("Talvoro Admin") : name;
    // The tooltips carry the full texts, as the labels may be shortened below.
    m_sideName->setToolTip(shownName);
    m_sideEmail->setToolTip(email);
    // The 32 pixels are the header's left and right margins of 16 each, set in buildSidePanel;
    // change them together.
    const int room = m_side->width() - 32;
    // The fixed panel keeps each text on one line, cut with an ellipsis, while the drawer wraps it
    // in full.
    if (isWide()) {
        m_sideName->setWordWrap(false);
        m_sideEmail->setWordWrap(false);
        m_sideName->setText(m_sideName->fontMetrics().elidedText(shownName, Qt::ElideRight, room));
        m_sideEmail->setText(m_sideEmail->fontMetrics().elidedText(email, Qt::ElideRight, room));
    } else {
        m_sideName->setWordWrap(true);
        m_sideEmail->setWordWrap(true);
        m_sideName->setText(shownName);
        m_sideEmail->setText(email);
    }
    // In the drawer the height hint becomes a minimum, so a wrapped name is not squeezed to fewer
    // lines than it needs.
    m_sideName->setSizePolicy(QSizePolicy::Ignored, isWide() ? QSizePolicy::Preferred : QSizePolicy::Minimum);
}

// Rebuilds the style sheets and icons from the current palette and then redraws. Icons are drawn
// in a fixed colour, so a style sheet alone would not recolour them.
void AdminDashboardScreen::applyPalette()
{
    if (m_guarded)
        return;
    const ConsolePalette& p = m_palette;
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#adminDashboardScreen, #consoleMain, #consoleBody { background: %1; color: %2; }")
                      .arg(p.background.name(), p.text.name()));
    // The radius of 18 is half the icon buttons' fixed size of 36, which makes the hover shape a
    // circle; the avatar below uses 17 for its 34 in the same way.
    m_appBar->setStyleSheet(QStringLiteral("#consoleAppBar { background: %1; border-bottom: 1px solid %2; }"
                                           "#consoleTitle { color: %3; font-size: 17px; font-weight: 700; }"
                                           "#consoleVersion { color: %4; font-size: 11px; }"
                                           "QToolButton { border: none; border-radius: 18px; background: transparent; }"
                                           "QToolButton:hover { background: %5; }")
                                .arg(p.surface.name(), p.divider.name(), p.text.name(), p.mutedText.name(),
                                     ConsolePalette::rgba(p.accent, 0.12)));
    m_shield->setPixmap(makeIcon(IconKind::shield, p.accent, 26).pixmap(26, 26));
    m_menu->setIcon(makeIcon(IconKind::menu, p.text, 22));
    m_badge->setStyleSheet(QStringLiteral("#maintenanceBadge { background: %1; border-radius: 11px; }"
                                          "#maintenanceBadgeText { color: white; font-size: 11px; font-weight: 800; }")
                               .arg(p.warning.name()));
    m_badgeIcon->setPixmap(makeIcon(IconKind::repair, Qt::white, 14).pixmap(14, 14));
    // The icon shows the mode a click leads to: a sun while the palette is dark, a moon while it
    // is light.
    m_paletteToggle->setIcon(makeIcon(p.dark ? IconKind::sun : IconKind::moon, p.text, 22));
    m_paletteToggle->setToolTip(p.dark ? QStringLiteral("Switch to Light Mode") : QStringLiteral("Switch to Dark Mode"));
    m_webAdmin->setIcon(makeIcon(IconKind::globe, p.accent, 18));
    m_webAdmin->setStyleSheet(ConsolePalette::textButtonStyle(p.accent));
    m_refresh->setIcon(makeIcon(IconKind::refresh, p.text, 22));
    m_bell->setIcon(makeIcon(IconKind::bell, p.text, 22));
    m_avatar->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 17px; padding: 0px;"
                                           " font-weight: 700; }")
                                .arg(p.accent.name()));

    // The nine colours go into a single arg call in the order of their numbers, and %1 and %2 are
    // used more than once. The exit button's rule names its id, which outranks the general button
    // rule, so it keeps the danger colour.
    m_side->setStyleSheet(
        QStringLiteral("#consoleSidePanel { background: %1; border-right: 1px solid %2; }"
                       "#consoleNavList, #consoleNavScroll { background: %1; }"
                       "#consoleSideHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %3, stop:1 %4); }"
                       "#sideOperatorName { color: white; font-size: 15px; font-weight: 700; }"
                       "#sideOperatorEmail { color: rgba(255,255,255,0.85); font-size: 12px; }"
                       "#sideShield { background: rgba(255,255,255,0.2); border-radius: 24px; }"
                       "#consoleSideDivider { background: %2; }"
                       "QPushButton { text-align: left; padding: 9px 12px; border: none; border-radius: 8px; color: %5;"
                       " background: transparent; }"
                       "QPushButton:hover { background: %6; }"
                       "QPushButton:checked { background: %7; color: %8; font-weight: 700; }"
                       "#exitToAppButton { color: %9; font-weight: 600; }")
            .arg(p.surface.name(), p.divider.name(), p.accent.name(), p.accent.darker(140).name(), p.text.name(),
                 ConsolePalette::rgba(p.text, 0.06), ConsolePalette::rgba(p.accent, 0.14), p.accent.name(), p.danger.name()));
    m_sideShield->setPixmap(makeIcon(IconKind::shield, Qt::white, 28).pixmap(28, 28));
    // The checked state picks the colour, so it must be up to date before this runs; selectView
    // takes care of that.
    for (int i = 0; i < m_nav.size(); ++i)
        m_nav[i]->setIcon(makeIcon(kConsoleNavItems[size_t(i)].icon, m_nav[i]->isChecked() ? p.accent : p.mutedText, 20));
    m_exit->setIcon(makeIcon(IconKind::logout, p.danger, 20));
    // The view on show takes its colours from the palette while rendering, so it has to be drawn
    // again too.
    renderAll();
}

// Makes the page available under its name; each request creates a new screen and ignores the
// route's arguments, so the sign-in check in the constructor runs every time.
void registerAdminDashboardPage()
{
    PageRegistry::instance().add(QStringLiteral("AdminDashboardScreen"), [](const QVariantMap&) { return new AdminDashboardScreen; });
}

} // namespace tv

#include "moc_admin_dashboard_screen.cpp"
