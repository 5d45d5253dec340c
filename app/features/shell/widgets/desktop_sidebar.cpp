/*
 * Builds the navigation column and keeps its entries, highlight, scroll position and business card
 * in step with the application's state. refresh() rebuilds the entries only when the owner right
 * or the presence of a Multi-Device opener has changed, but fills the card anew on each call.
 * Route entries go to the router through navigate(), while the others emit actionRequested() for
 * the frame to carry out. The last lit route and the scroll offset live in the application
 * context, not in the widget, which is how one sidebar hands them to the next.
 */
#include "desktop_sidebar.h"

#include "core/app_context.h"
#include "core/config/build_settings.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/utils/talvoro_logo.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/kit_theme.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "features/shell/models/frame_names.h"
#include "frame_actions.h"
#include "frame_style.h"
#include "l10n/translate.h"
#include "sidebar_entry_button.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tv {

namespace {

const QColor kInk(0xCB, 0xD5, 0xE1);

QString sidebarSheet()
{
    // refresh() asks for this again, so the column follows a change between dark and light.
    return QStringLiteral("#desktopSidebar { background: %1; }").arg(KitTheme::isDark() ? "#0B1120" : "#1E293B");
}

// The route whose entry the last sidebar of this application context lit, and how far its list
// was scrolled, for the next one: each page has its own sidebar, and the user's place in the
// list must not jump back to the top on every move.
struct SidebarLastLit {
    // Empty until a sidebar has been built in this context; the constructor then starts without a
    // fade.
    QString route;
    int scrolled = 0;
};

QString& lastLitRoute()
{
    // Handed out by reference, because callers store the new route through it.
    return AppContext::current().service<SidebarLastLit>().route;
}

int& lastScrolled()
{
    return AppContext::current().service<SidebarLastLit>().scrolled;
}

} // namespace

DesktopSidebar::DesktopSidebar(QString currentRoute, QWidget* parent) : QFrame(parent), m_currentRoute(std::move(currentRoute))
{
    setObjectName("desktopSidebar");
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground);
    // Set before anything is in it: set later, it styles every widget in it again.
    setStyleSheet(sidebarSheet());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 12);
    column->setSpacing(8);

    auto* brand = new QHBoxLayout;
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap::fromImage(talvoroLogo()).scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    brand->addWidget(logo);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* product = new QLabel(QStringLiteral("Talvoro"), this);
    product->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 800; background: transparent;"));
    auto* tagline = new QLabel(translate(QStringLiteral("Smart Account Book")), this);
    tagline->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 11px; background: transparent;"));
    names->addWidget(product);
    names->addWidget(tagline);
    brand->addLayout(names, 1);
    column->addLayout(brand);
    column->addSpacing(8);

    auto* list = new QWidget(this);
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    m_entries = new QVBoxLayout(list);
    m_entries->setContentsMargins(0, 0, 0, 0);
    m_entries->setSpacing(2);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("sidebarScroll");
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    column->addWidget(scroll, 1);
    m_scroll = scroll;
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        // Only a sidebar on show records its offset. A hidden one also gets value changes when its
        // list is laid out, and these would overwrite the user's place.
        if (isVisible())
            lastScrolled() = value;
    });
    // The list's height is known only once it is laid out: the place is taken back then.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (isVisible() && maximum > 0 && bar->value() != lastScrolled())
            bar->setValue(lastScrolled());
    });

    m_card = new QFrame(this);
    m_card->setObjectName("sidebarBusinessCard");
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#sidebarBusinessCard { background: rgba(255, 255, 255, 0.06); border-radius: 12px; }"));
    auto* cardRow = new QHBoxLayout(m_card);
    cardRow->setContentsMargins(10, 8, 10, 8);
    m_cardAvatar = new EntityAvatar(m_card);
    m_cardAvatar->setRadius(18);
    cardRow->addWidget(m_cardAvatar);
    auto* cardText = new QVBoxLayout;
    cardText->setSpacing(0);
    m_cardName = new QLabel(m_card);
    m_cardName->setObjectName("sidebarBusinessName");
    m_cardName->setStyleSheet(QStringLiteral("color: white; font-weight: 700; font-size: 13px; background: transparent;"));
    m_cardSubtitle = new QLabel(m_card);
    m_cardSubtitle->setObjectName("sidebarBusinessSubtitle");
    m_cardSubtitle->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 11px; background: transparent;"));
    cardText->addWidget(m_cardName);
    cardText->addWidget(m_cardSubtitle);
    cardRow->addLayout(cardText, 1);
    // A plain frame has no clicked signal, so eventFilter() watches for the mouse release.
    m_card->installEventFilter(this);
    column->addWidget(m_card);

    auto* footer = new QLabel(QStringLiteral("v1.0.0 · %1").arg(publisherName()), this);
    footer->setObjectName("sidebarFooter");
    footer->setAlignment(Qt::AlignCenter);
    footer->setStyleSheet(QStringLiteral("color: #64748B; font-size: 10px; background: transparent;"));
    column->addWidget(footer);
    // Entries start lit as the previous sidebar left them, then fade to this page's.
    const QString previous = std::exchange(lastLitRoute(), m_currentRoute);
    // Must be set before refresh(), whose rebuild lights the entries from m_litRoute without
    // animation. Coming from "/pos" to "/inventory/add", the entries are first lit for "/pos", and
    // the last call fades them over to "/inventory/add". The exchange above has by then stored the
    // new route for the next sidebar.
    m_litRoute = previous.isEmpty() ? m_currentRoute : previous;
    refresh();
    light(m_currentRoute, true);
}

QList<QPushButton*> DesktopSidebar::entryButtons() const
{
    // The layout also holds heading labels and a final stretch. The stretch has no widget, and the
    // cast gives null for it as for a label, so both are left out.
    QList<QPushButton*> out;
    for (int i = 0; i < m_entries->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(m_entries->itemAt(i)->widget()))
            out.append(b);
    return out;
}

QPushButton* DesktopSidebar::entryButton(const QString& label) const
{
    // Matches the untranslated label, so the same key works in each language. The result is null
    // for an entry that was not built, such as an owner-only one on another device.
    for (QPushButton* b : entryButtons())
        if (b->property("tvNavLabel").toString() == label)
            return b;
    return nullptr;
}

void DesktopSidebar::rebuildEntries(bool owner)
{
    while (QLayoutItem* item = m_entries->takeAt(0)) {
        // Deleted later, not at once, because a rebuild may be running inside a signal of one of
        // these buttons. They have left the layout already, so entryButtons() no longer finds
        // them.
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt() gives up ownership of the layout item, and deleting the item does not delete
        // its widget.
        delete item;
    }
    const bool multiDevice = FrameActions::hasMultiDeviceOpener();
    // Made in the list that lays them out: a move there would style each of them again.
    QWidget* list = m_entries->parentWidget();
    for (const SidebarEntry& e : sidebarEntries()) {
        if (e.ownerOnly && !owner)
            continue;
        if (e.kind == SidebarItemKind::heading) {
            auto* heading = new QLabel(translate(e.label), list);
            heading->setStyleSheet(QStringLiteral("color: #64748B; font-size: 10px; font-weight: 700; letter-spacing: 1px;"
                                                  " padding: 14px 12px 4px 12px; background: transparent;"));
            m_entries->addWidget(heading);
            continue;
        }
        // Without an opener a click would have nothing to open. refresh() compares the opener's
        // presence with that of the last build and brings the entry in once there is one.
        if (e.action == SidebarAction::multiDevice && !multiDevice)
            continue;
        auto* b = new SidebarEntryButton(e.icon, translate(e.label), e.danger ? KitTheme::colors().error : kInk, list);
        // Keeps the source label, not the translation, as the key for entryButton().
        b->setProperty("tvNavLabel", e.label);
        if (e.kind == SidebarItemKind::route) {
            // Set on route entries alone; routeButtons() tells them from action entries by whether
            // this property exists.
            b->setProperty("tvNavRoute", e.route);
            connect(b, &QPushButton::clicked, this, [this, route = e.route] { navigate(route); });
        } else {
            connect(b, &QPushButton::clicked, this, [this, a = e.action] { emit actionRequested(a); });
        }
        m_entries->addWidget(b);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    m_entries->addStretch(1);
    // The new buttons know nothing of the earlier highlight, so it is put back at once, without a
    // fade.
    light(m_litRoute, false);
}

QList<SidebarEntryButton*> DesktopSidebar::routeButtons() const
{
    QList<SidebarEntryButton*> out;
    for (QPushButton* b : entryButtons())
        if (auto* entry = qobject_cast<SidebarEntryButton*>(b); entry && entry->property("tvNavRoute").isValid())
            out.append(entry);
    return out;
}

void DesktopSidebar::light(const QString& route, bool animate)
{
    // Kept for rebuildEntries(), which may replace the buttons in the middle of a fade and then
    // lights the new ones for the target route.
    m_litRoute = route;
    // Each route button is judged afresh, so the outcome does not depend on which entry was lit
    // before.
    for (SidebarEntryButton* b : routeButtons()) {
        const bool lit = isSidebarRouteHighlighted(b->property("tvNavRoute").toString(), route);
        b->setHighlighted(lit, animate);
        // Tells the state the button is heading for, even while the fade is still running.
        b->setProperty("tvHighlighted", lit);
    }
}

void DesktopSidebar::setCurrentRoute(const QString& route)
{
    if (route == m_currentRoute)
        return;
    m_currentRoute = route;
    // The next sidebar starts its fade from this tab, not from the route this one was built with.
    lastLitRoute() = route;
    light(route, true);
}

bool DesktopSidebar::isAnimating() const
{
    // Action entries are left out, since light() does not touch them.
    const QList<SidebarEntryButton*> buttons = routeButtons();
    return std::any_of(buttons.begin(), buttons.end(), [](const SidebarEntryButton* b) { return b->isAnimating(); });
}

void DesktopSidebar::navigate(const QString& route)
{
    // A click on the current page's entry does nothing. m_currentRoute is not changed here: it
    // moves only when setCurrentRoute() is called.
    if (route == m_currentRoute)
        return;
    routerProvider().go(route);
}

void DesktopSidebar::refresh()
{
    const DevicePermissionState& rights = devicePermissionProvider().state();
    const bool multiDevice = FrameActions::hasMultiDeviceOpener();
    // On a device that is not the owner's and has no opener, both remembered flags already match
    // their defaults, so m_builtOnce is what forces the first build.
    if (!m_builtOnce || rights.isOwner != m_owner || multiDevice != m_withMultiDevice) {
        m_builtOnce = true;
        m_owner = rights.isOwner;
        m_withMultiDevice = multiDevice;
        rebuildEntries(m_owner);
    }
    setStyleSheetIfNew(this, sidebarSheet());

    const std::optional<Business> active = businessProvider().state().activeBusiness();
    const QString name = frameBusinessName(active);
    // Leaves 150 px of the 250 for the name. The column's margins use 24 px and the card's 20; the
    // rest is for the avatar and the gaps. A label does not shorten its text itself, and a long
    // name would ask for more than the fixed width.
    m_cardName->setText(m_cardName->fontMetrics().elidedText(name, Qt::ElideRight, kWidth - 100));
    m_cardSubtitle->setText(m_owner ? translate(QStringLiteral("Switch Business")) + QStringLiteral(" ▾") : translate(QStringLiteral("Role: ")) + translate(rights.permissionLabel()));
    // The hand shows only where a click acts: eventFilter() opens the business sheet for an owner
    // alone.
    m_card->setCursor(m_owner ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // The device's own copy of the logo, else the business's address, else the owner's picture
    // unless the logo was taken away on purpose.
    auto& logos = BusinessLogoStorage::instance();
    std::optional<QString> picture;
    std::optional<QString> ownerPicture;
    // Held apart from `picture` because it has two uses below: the last choice for the photo and
    // the avatar's fallback address. Blank paths count as none.
    if (const auto& user = signedInUserProvider().state(); user && user->profilePicPath && !user->profilePicPath->trimmed().isEmpty())
        ownerPicture = user->profilePicPath->trimmed();
    if (active) {
        if (auto kept = logos.getLogo(active->id); kept && !kept->isEmpty())
            picture = kept;
        else if (active->logoUrl && !active->logoUrl->isEmpty())
            picture = active->logoUrl;
        if (logos.isClearedSync(active->id))
            ownerPicture.reset();
    }
    // Runs after the cleared check, so an owner's picture that was dropped there cannot come back
    // as the photo.
    if (!picture)
        picture = ownerPicture;
    m_cardAvatar->setName(active ? name : QStringLiteral("Talvoro"));
    m_cardAvatar->setEntityKeyName(active ? std::optional<QString>(EntityMediaService::entityKey(MediaKind::businessLogo, active->id))
                                          : std::nullopt);
    m_cardAvatar->setFallbackUrl(ownerPicture);
    m_cardAvatar->setPhotoUrl(picture);
}

void DesktopSidebar::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // A page shown again (the one under a closed page) is what the next sidebar moves from.
    lastLitRoute() = m_currentRoute;
    // A sidebar shown again may keep its old range, so no range change would restore the place. If
    // the list is not laid out yet, the value is held at 0, no change is signalled, and the
    // remembered offset survives for the rangeChanged handler.
    m_scroll->verticalScrollBar()->setValue(lastScrolled());
}

bool DesktopSidebar::eventFilter(QObject* watched, QEvent* event)
{
    // A release of any mouse button counts. For other devices the event takes its normal course
    // and the card does nothing.
    if (watched == m_card && event->type() == QEvent::MouseButtonRelease && m_owner) {
        FrameActions::openBusinessSheet(this);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace tv

#include "moc_desktop_sidebar.cpp"
