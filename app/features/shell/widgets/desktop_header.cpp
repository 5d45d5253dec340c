/*
 * Draws the bar across the top of the desktop frame: a title or greeting, the date, the theme and
 * notification buttons, and the account menu. The constructor creates the widgets once, and
 * refresh() then writes texts, colours, icons and avatar from the current providers and has
 * buildMenu() refill the menu. Nothing here subscribes to a provider, so a change of user,
 * business or theme shows when refresh() next runs. Menu entries carry a short string, and
 * runMenuEntry() turns it into a page, a sheet or the logout question.
 */
#include "desktop_header.h"

#include "core/services/device_session_service.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/theme/font_warmup.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/notifications/widgets/unread_bell_badge.h"
#include "features/shell/models/frame_names.h"
#include "frame_actions.h"
#include "frame_style.h"
#include "l10n/app_locale.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidgetAction>

#include <stdexcept>

namespace tv {

namespace {
// The frame's rule is tied to its object name, so it does not spread to the widgets inside. Labels
// are made transparent to let the header's colour through.
QString headerSheet(bool dark)
{
    return QStringLiteral("#desktopHeader { background: %1; border-bottom: 1px solid %2; } #desktopHeader QLabel { background: transparent; }")
        .arg(dark ? "#111827" : "#FFFFFF", dark ? "#1F2937" : "#E2E8F0");
}

// Gives the header's buttons one common shape. The icon is left out because it depends on the
// theme and is set by refresh().
QToolButton* roundButton(const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(40, 40);
    b->setAutoRaise(true);
    return b;
}
} // namespace

// refresh() must stay the last call: it writes to the labels, the buttons, the avatar and the
// menu, all of which have to exist by then.
DesktopHeader::DesktopHeader(std::optional<QString> title, QWidget* parent) : QFrame(parent), m_fixedTitle(std::move(title))
{
    setObjectName("desktopHeader");
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_StyledBackground);
    // Set before anything is in it: set later, it styles every widget in it again.
    setStyleSheet(headerSheet(KitTheme::isDark()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 16, 0);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setObjectName("headerTitle");
    // A long title takes a second line rather than holding the window wide.
    m_title->setWordWrap(true);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName("headerSubtitle");
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    m_date = new QLabel(this);
    m_date->setObjectName("headerDate");
    m_date->setFixedHeight(30);
    row->addWidget(m_date);
    m_theme = roundButton("themeButton", this);
    // The theme is read at the click, not when the header was built, so the button switches away
    // from whichever theme is on at that moment.
    connect(m_theme, &QToolButton::clicked, this, [] {
        startDetached(themeProvider().changeTheme(isDarkProvider() ? ThemeType::light : ThemeType::dark));
    });
    row->addWidget(m_theme);
    m_bell = roundButton("notificationsButton", this);
    m_bell->setToolTip(translate(QStringLiteral("Notifications")));
    connect(m_bell, &QToolButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/notifications"))); });
    row->addWidget(m_bell);
    m_bellBadge = new UnreadBellBadge(m_bell);

    m_account = roundButton("accountMenuButton", this);
    m_account->setFixedSize(44, 44);
    m_account->setToolTip(translate(QStringLiteral("Account & Device Menu")));
    m_avatar = new EntityAvatar(m_account);
    m_avatar->setRadius(18);
    // Centred by hand, as the button has no layout: 4 + 36 + 4 fills its 44 pixels, and the radius
    // of 18 is half of 36.
    m_avatar->setGeometry(4, 4, 36, 36);
    // The avatar covers most of the button; without this it would receive the clicks meant for the
    // button beneath.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_account, &QToolButton::clicked, this, &DesktopHeader::openAccountMenu);
    row->addWidget(m_account);
    // One menu serves for the header's whole life; buildMenu() empties and refills it, so the
    // pointer stays valid.
    m_menu = new QMenu(this);
    m_menu->setObjectName("accountMenu");
    refresh();
}

// A value replaces the greeting and hides the business name below it; nullopt brings both back.
void DesktopHeader::setFixedTitle(std::optional<QString> title)
{
    m_fixedTitle = std::move(title);
    refresh();
}

// Can be called as often as needed: it creates no header widgets, only updates those from the
// constructor. The one part it builds anew is the content of the account menu.
void DesktopHeader::refresh()
{
    const bool dark = KitTheme::isDark();
    const QString ink = dark ? QStringLiteral("#F1F5F9") : QStringLiteral("#0F172A");
    const QString soft = dark ? QStringLiteral("#94A3B8") : QStringLiteral("#64748B");
    setStyleSheetIfNew(this, headerSheet(dark));

    const std::optional<Business> active = businessProvider().state().activeBusiness();
    const QString businessName = frameBusinessName(active);
    const auto& user = signedInUserProvider().state();
    const auto& devices = DeviceSessionService::instance();
    // The device's own name is offered only on a linked device; otherwise frameDisplayName() has
    // just the signed-in user to go by.
    const QString displayName =
        frameDisplayName(user, devices.isLinkedDevice() ? std::optional<QString>(devices.activeDeviceDisplayName()) : std::nullopt);
    if (m_fixedTitle) {
        m_title->setText(*m_fixedTitle);
        setStyleSheetIfNew(m_title, QStringLiteral("color: %1; font-size: 19px; font-weight: 800;").arg(ink));
        m_subtitle->hide();
    } else {
        // The waving hand only where a font can draw it; a box in its place would look broken.
        const bool hand = font_warmup::draws(m_title->font(), font_warmup::kWavingHand);
        m_title->setText(translate(QStringLiteral("Welcome Back, %1")).arg(displayName) + (hand ? QStringLiteral(" 👋") : QString()));
        setStyleSheetIfNew(m_title, QStringLiteral("color: %1; font-size: 16px; font-weight: 700;").arg(ink));
        m_subtitle->setText(businessName);
        setStyleSheetIfNew(m_subtitle, QStringLiteral("color: %1; font-size: 11px;").arg(soft));
        // Needed because an earlier pass with a fixed title may have hidden this label.
        m_subtitle->show();
    }
    // The day is read from Clock at each refresh. dd pads it to two digits, and the short month
    // name comes from the default QLocale.
    m_date->setText(QStringLiteral("  ") + QLocale().toString(Clock::instance().now().date(), QStringLiteral("dd MMM yyyy")));
    setStyleSheetIfNew(m_date, QStringLiteral("color: %1; font-size: 12px; font-weight: 600; padding: 6px 12px; border-radius: 14px;"
                                         " background: %2;")
                              .arg(ink, dark ? "#1F2937" : "#F1F5F9"));
    // The icon and tooltip name the theme a click leads to, not the present one: a sun while it is
    // dark, a moon while it is light.
    m_theme->setIcon(makeIcon(dark ? IconKind::sun : IconKind::moon, QColor(ink), 20));
    m_theme->setToolTip(translate(dark ? QStringLiteral("Switch to Light Mode") : QStringLiteral("Switch to Dark Mode")));
    m_bell->setIcon(makeIcon(IconKind::bell, QColor(ink), 20));
    m_bellBadge->refresh();

    m_avatar->setName(displayName);
    m_avatar->setPhotoUrl(user ? user->profilePicPath : std::nullopt);
    // Without a user, or with an empty id, the key is cleared, so the avatar does not keep the one
    // of the user shown before.
    m_avatar->setEntityKeyName(user && !user->id.isEmpty() ? std::optional<QString>(EntityMediaService::entityKey(MediaKind::avatar, user->id))
                                                           : std::nullopt);
    buildMenu(displayName, businessName);
}

void DesktopHeader::buildMenu(const QString& displayName, const QString& businessName)
{
    m_menu->clear();
    // The heading is a widget placed in the menu through an action. The action owns the box, and
    // being disabled it cannot be triggered like the entries below it.
    auto* who = new QWidgetAction(m_menu);
    auto* whoBox = new QWidget(m_menu);
    auto* whoColumn = new QVBoxLayout(whoBox);
    whoColumn->setContentsMargins(14, 8, 14, 8);
    whoColumn->setSpacing(0);
    auto* nameLabel = new QLabel(displayName, whoBox);
    nameLabel->setStyleSheet(QStringLiteral("font-weight: 700;"));
    auto* bizLabel = new QLabel(businessName, whoBox);
    bizLabel->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
    whoColumn->addWidget(nameLabel);
    whoColumn->addWidget(bizLabel);
    who->setDefaultWidget(whoBox);
    who->setEnabled(false);
    m_menu->addAction(who);
    m_menu->addSeparator();
    // The value is stored as the action's data and also passed to runMenuEntry(), so a new entry
    // needs a matching branch there. The action is returned so that the caller can hide it.
    const auto entry = [this](const QString& text, const char* value, IconKind icon) {
        QAction* a = m_menu->addAction(makeIcon(icon, KitTheme::colors().primary, 18), translateLabel(text));
        a->setData(QString::fromLatin1(value));
        connect(a, &QAction::triggered, this, [this, v = QString::fromLatin1(value)] { runMenuEntry(v); });
        return a;
    };
    entry(QStringLiteral("My Profile & Photo"), "edit_profile", IconKind::person);
    // Asked while the menu is being built: an opener registered afterwards gets its entry at the
    // next refresh().
    if (FrameActions::hasMultiDeviceOpener())
        entry(QStringLiteral("Multi-Device Sync"), "multi_device", IconKind::devices);
    entry(QStringLiteral("Switch Business"), "switch_biz", IconKind::store);
    entry(QStringLiteral("Settings & Address"), "settings", IconKind::settings);
    // The owner's, as the sidebar's entry is: a restore writes the shop's records.
    entry(QStringLiteral("Backup & Google Drive"), "backup", IconKind::cloudUpload)->setVisible(devicePermissionProvider().state().isOwner);
    addLanguageMenu();
    m_menu->addSeparator();
    QAction* logout = m_menu->addAction(makeIcon(IconKind::logout, KitTheme::colors().error, 18), translate(QStringLiteral("Logout")));
    logout->setData(QStringLiteral("logout"));
    connect(logout, &QAction::triggered, this, [this] { runMenuEntry(QStringLiteral("logout")); });
}

namespace {

// Said to be set only once the choice is stored; otherwise the write's failure is said.
QCoro::Task<> chooseLanguage(LanguageChoice choice)
{
    // The message is copied out because the exception object is gone once the handler ends, while
    // the notice is shown after it.
    QString failure;
    try {
        co_await localeProvider().setLocale(choice.code);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // No header is passed to the notice: changing the language builds the pages again, so the one
    // that offered the choice may no longer exist.
    if (failure.isEmpty())
        SnackBar::show(nullptr, translate(QStringLiteral("Language set to ")) + choice.name, SnackKind::success);
    else
        SnackBar::show(nullptr, failure, SnackKind::error);
}

} // namespace

// The interface language, chosen where the account is: the pages are built again in it.
void DesktopHeader::addLanguageMenu()
{
    QMenu* languages = m_menu->addMenu(makeIcon(IconKind::language, KitTheme::colors().primary, 18), translate(QStringLiteral("Language")));
    languages->setObjectName("languageMenu");
    // The check mark is set from the locale in force while the menu is built, so it moves at the
    // next rebuild.
    const QString current = codeOf(localeProvider().state());
    // Each action keeps its own copy of the choice. The queued call hangs on qApp instead of the
    // header, so it still runs if the header is destroyed before the event loop gets to it.
    for (const LanguageChoice& choice : languageChoices()) {
        QAction* a = languages->addAction(choice.name);
        a->setData(choice.code);
        a->setCheckable(true);
        a->setChecked(choice.code == current);
        // Queued: the menu that holds this action is built again once the language changes.
        connect(a, &QAction::triggered, this, [choice] { QTimer::singleShot(0, qApp, [choice] { startDetached(chooseLanguage(choice)); }); });
    }
}

// The owner's right may have changed since the menu was built, so the backup entry's visibility is
// set again just before the menu shows. The entry is found by its data, which must stay the string
// that buildMenu() gave it.
void DesktopHeader::openAccountMenu()
{
    const bool owner = devicePermissionProvider().state().isOwner;
    for (QAction* a : m_menu->actions())
        if (a->data().toString() == QLatin1String("backup"))
            a->setVisible(owner);
    // 44 is the height of the account button, so the menu's corner meets the button's lower left
    // corner. popup() returns at once, and the choice arrives later through the action's signal.
    m_menu->popup(m_account->mapToGlobal(QPoint(0, 44)));
}

// Compares the value with the strings set in buildMenu(); one that matches none of them does
// nothing. Settings and backup are router pages, while the other entries go through FrameActions
// with this header as their context.
void DesktopHeader::runMenuEntry(const QString& value)
{
    if (value == QLatin1String("edit_profile"))
        FrameActions::openProfileEditor(this);
    else if (value == QLatin1String("multi_device"))
        FrameActions::openMultiDevice(this);
    else if (value == QLatin1String("switch_biz"))
        FrameActions::openBusinessSheet(this);
    else if (value == QLatin1String("settings"))
        routerProvider().go(QStringLiteral("/settings"));
    else if (value == QLatin1String("backup"))
        routerProvider().go(QStringLiteral("/backup"));
    else if (value == QLatin1String("logout"))
        startDetached(FrameActions::confirmLogout(this));
}

} // namespace tv

#include "moc_desktop_header.cpp"
