/*
 * Builds the settings page as a single card of tiles, each of which opens a sheet, a dialog or
 * another page. All changing text goes through refresh(), which runs whenever one of five
 * providers reports a change and after the screen's own values change. The lock and the language
 * label come from storage through loadSettings(), at construction and again on later shows. Work
 * that waits is done in detached coroutines, which hold a QPointer to the screen where they use it
 * after a wait, because it may be gone by then.
 */
#include "settings_screen.h"

#include "core/app_context.h"
#include "core/providers/device_permission_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "features/auth/widgets/user_profile_editor_dialog.h"
#include "features/business/state/business_notifier.h"
#include "features/devices/screens/multi_device_sheet.h"
#include "features/more/state/stored_language.h"
#include "features/more/widgets/app_lock_sheet.h"
#include "features/more/widgets/currency_selector_sheet.h"
#include "features/more/widgets/language_sheet.h"
#include "features/more/widgets/referral_sheet.h"
#include "features/more/widgets/settings_tile.h"
#include "features/shell/widgets/business_edit_dialog.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace tv {

namespace {

// Tints for rows that stand apart: orange for the referral, red for the two deletions and the
// logout.
const QColor kSettingsOrange{0xF5, 0x9E, 0x0B};
const QColor kSettingsRed{0xEF, 0x44, 0x44};

// The rows only the owner's own device shows.
bool settingsRowIsOwners(const QString& name)
{
    // These must equal the object names given to add() in the constructor. If a row is renamed
    // there and not here, refresh() shows it on every device.
    static const QStringList owners{QStringLiteral("settingsCashierHub"), QStringLiteral("settingsMultiDevice"),
                                    QStringLiteral("settingsDeleteBusiness"), QStringLiteral("settingsDeleteAccount")};
    return owners.contains(name);
}

// Starts the navigation without waiting for it, so click handlers can call this directly.
void pushFromSettings(const QString& route)
{
    startDetached(routerProvider().push(route));
}

} // namespace

// Tiles are created in display order, then the frame, then the connections. refresh() and
// loadSettings() come last, because they use the tiles, the avatar and the switch.
SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("SettingsScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* content = new QWidget;
    content->setObjectName("settingsContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(translate(QStringLiteral("Settings")), content);
    m_bar->setObjectName("settingsAppBar");
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(m_bar);

    auto* card = new QFrame;
    card->setObjectName("settingsCard");
    card->setProperty("tvRole", "card");
    card->setMaximumWidth(kCardWidth);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 6, 0, 6);
    rows->setSpacing(0);
    // Appends one tile, with a divider above it unless it is the first, and keeps m_dividers and
    // m_tiles the same length, so that entry i in one belongs to entry i in the other. The
    // emptiness test has to come before addTile(), which appends to m_tiles.
    const auto add = [&](const char* name, IconKind icon, const char* title) {
        if (!m_tiles.isEmpty()) {
            auto* line = new QFrame(card);
            line->setObjectName("settingsDivider");
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1; margin-left: 56px;").arg(KitTheme::rgba(KitTheme::colors().bodyMedium, 0.18)));
            rows->addWidget(line);
            m_dividers.append(line);
        } else {
            // The first tile has no line above it; the null entry keeps the two lists aligned, and
            // refresh() checks for it.
            m_dividers.append(nullptr);
        }
        SettingsTile* tile = addTile(name, icon, translate(QString::fromUtf8(title)));
        rows->addWidget(tile);
        return tile;
    };

    SettingsTile* profile = add("settingsProfile", IconKind::person, "My Profile & Picture");
    m_userAvatar = new EntityAvatar;
    m_userAvatar->setObjectName("settingsUserAvatar");
    m_userAvatar->setRadius(16);
    profile->setTrailing(m_userAvatar, true);
    connect(profile, &QAbstractButton::clicked, this, [this] { showUserProfileEditorDialog(this); });

    connect(add("settingsBusinessProfile", IconKind::store, "Business Profile & Address"), &QAbstractButton::clicked, this,
            &SettingsScreen::openBusinessProfileDialog);
    SettingsTile* hub = add("settingsCashierHub", IconKind::groups, "Owner Cashier Hub");
    hub->setSubtitle(translate(QStringLiteral("Allocate cashiers, time slots, 4-digit PINs, shift compare & tracking")));
    connect(hub, &QAbstractButton::clicked, this, [] { pushFromSettings(QStringLiteral("/cashier-dashboard")); });
    SettingsTile* devices = add("settingsMultiDevice", IconKind::devices, "Multi-Device Sync");
    devices->setSubtitle(translate(QStringLiteral("Pair POS cashiers, manage PINs & active devices")));
    connect(devices, &QAbstractButton::clicked, this, [this] { openMultiDeviceSheet(this); });

    SettingsTile* dark = add("settingsDarkMode", IconKind::moon, "Dark Mode");
    m_darkSwitch = new ToggleSwitch;
    m_darkSwitch->setObjectName("settingsDarkSwitch");
    m_darkSwitch->setCheckable(true);
    m_darkSwitch->setAccessibleName(translate(QStringLiteral("Dark Mode")));
    dark->setTrailing(m_darkSwitch);
    // Acts only when the switch and the current theme disagree, so a toggle that merely matches
    // the state starts no change. The theme's own notification then brings refresh() round to
    // update the screen.
    connect(m_darkSwitch, &QAbstractButton::toggled, this, [](bool on) {
        if ((themeProvider().state() == ThemeType::dark) != on)
            startDetached(themeProvider().changeTheme(on ? ThemeType::dark : ThemeType::light));
    });
    // The row itself flips the switch too.
    connect(dark, &QAbstractButton::clicked, m_darkSwitch, &QAbstractButton::toggle);

    connect(add("settingsAppLock", IconKind::lock, "App Lock"), &QAbstractButton::clicked, this, &SettingsScreen::showAppLockSheet);
    SettingsTile* pos = add("settingsPosSettings", IconKind::pointOfSale, "POS & Receipt Settings");
    pos->setSubtitle(translate(QStringLiteral("Paper size, barcode scan & receipt layout")));
    connect(pos, &QAbstractButton::clicked, this, [] { pushFromSettings(QStringLiteral("/pos-settings")); });
    SettingsTile* printer = add("settingsPrinterStudio", IconKind::printer, "Printer Studio");
    printer->setSubtitle(translate(QStringLiteral("Calibrate any printer, margins, 39–400 item preview & multi-page setup")));
    connect(printer, &QAbstractButton::clicked, this, [] { pushFromSettings(QStringLiteral("/printer-studio")); });
    SettingsTile* labels = add("settingsBarcodeStudio", IconKind::qrCode, "Barcode & Label Studio");
    labels->setSubtitle(translate(QStringLiteral("Configure shelf tags, thermal & A4 stickers")));
    connect(labels, &QAbstractButton::clicked, this, [] { pushFromSettings(QStringLiteral("/barcode-studio")); });
    connect(add("settingsLanguage", IconKind::language, "Language"), &QAbstractButton::clicked, this, &SettingsScreen::showLanguageSheet);
    connect(add("settingsCurrency", IconKind::payments, "Business Currency"), &QAbstractButton::clicked, this,
            &SettingsScreen::showCurrencySheet);
    SettingsTile* refer = add("settingsReferral", IconKind::campaign, "Refer & Earn (Rs 100 Bonus)");
    refer->setTint(kSettingsOrange);
    refer->setSubtitle(translate(QStringLiteral("Share referral code with other merchants")));
    connect(refer, &QAbstractButton::clicked, this, [this] { startDetached(showReferralSheet(this)); });
    SettingsTile* deleteBusiness = add("settingsDeleteBusiness", IconKind::bin, "Delete Business");
    deleteBusiness->setTint(kSettingsRed);
    // The dialog functions are coroutines that wait for the user, and a click handler cannot wait,
    // so they are started detached.
    connect(deleteBusiness, &QAbstractButton::clicked, this, [this] { startDetached(showDeleteBusinessDialog()); });
    SettingsTile* deleteAccount = add("settingsDeleteAccount", IconKind::warning, "Delete Talvoro Account");
    deleteAccount->setTint(kSettingsRed);
    connect(deleteAccount, &QAbstractButton::clicked, this, [this] { startDetached(showDeleteAccountDialog()); });
    SettingsTile* logout = add("settingsLogout", IconKind::logout, "Logout");
    logout->setTint(kSettingsRed);
    logout->setSubtitle(translate(QStringLiteral("Sign out of Talvoro on this device")));
    connect(logout, &QAbstractButton::clicked, this, [this] { startDetached(confirmLogout()); });

    auto* centred = new QWidget;
    centred->setObjectName("settingsCentred");
    auto* centredColumn = new QVBoxLayout(centred);
    centredColumn->setContentsMargins(16, 16, 16, 16);
    auto* centredRow = new QHBoxLayout;
    centredRow->addStretch(1);
    // The stretches are 1, 100 and 1, so the card takes nearly the whole row, about 500 of 510
    // pixels. Once it reaches its maximum width, the rest is split evenly between the sides and
    // the card stays centred.
    centredRow->addWidget(card, 100);
    centredRow->addStretch(1);
    centredColumn->addLayout(centredRow);
    centredColumn->addStretch(1);
    auto* area = new QScrollArea;
    area->setObjectName("settingsScroll");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(centred);
    column->addWidget(area, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/settings"), translate(QStringLiteral("Settings & Preferences")), this);
    root->addWidget(m_frame);
    // In the desktop frame its header names the page: the page's own bar shows only without it.
    const auto followFrame = [this](bool framed) { m_bar->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    // The signal reports later changes only, so the starting state is applied by hand.
    followFrame(m_frame->isFramed());

    // One handler serves all five sources, as refresh() rewrites everything. The language is not
    // among them: its label is set by loadSettings() and chooseLanguage().
    for (Notifier* watched : std::initializer_list<Notifier*>{&themeProvider(), &currencyProvider(), &businessProvider(), &authProvider(),
                                                              &devicePermissionProvider()})
        connect(watched, &Notifier::changed, this, &SettingsScreen::refresh);
    // Fills the rows at once with what is already known; the stored lock and language follow when
    // loadSettings() finishes.
    refresh();
    startDetached(loadSettings());
}

// The sheet is deleted when it closes, so a caller should not keep this pointer beyond that. The
// same holds for the two getters below.
AppLockSheet* SettingsScreen::appLockSheet() const
{
    return m_lockSheet;
}

LanguageSheet* SettingsScreen::languageSheet() const
{
    return m_languageSheet;
}

CurrencySelectorSheet* SettingsScreen::currencySheet() const
{
    return m_currencySheet;
}

// Creates the tile without a parent, which it gets when add() puts it into the card's layout. Its
// object name is the key for tile() and for the owner check.
SettingsTile* SettingsScreen::addTile(const char* name, IconKind icon, const QString& title)
{
    auto* tile = new SettingsTile(icon, title);
    tile->setObjectName(QLatin1String(name));
    m_tiles.append(tile);
    return tile;
}

// Searches by object name and returns nullptr for an unknown one. refresh() uses the result
// unchecked, so the names it asks for must exist in the constructor.
SettingsTile* SettingsScreen::tile(const char* name) const
{
    for (SettingsTile* t : m_tiles)
        if (t->objectName() == QLatin1String(name))
            return t;
    return nullptr;
}

QList<SettingsTile*> SettingsScreen::shownTiles() const
{
    QList<SettingsTile*> shown;
    // isHidden() tells whether the tile itself was hidden. isVisible() would also be false for
    // every tile while the screen is not on display, and the list would come out empty.
    for (SettingsTile* t : m_tiles)
        if (!t->isHidden())
            shown.append(t);
    return shown;
}

// Rewrites all rows from the providers and the stored members. It changes no setting itself, so it
// can be called as often as needed.
void SettingsScreen::refresh()
{
    const bool owner = devicePermissionProvider().state().isOwner;
    bool first = true;
    // A divider belongs to the row below it and shows when that row does, except above the first
    // shown row. On a device that is not the owner's, 4 of the 15 rows are hidden, so 11 rows and
    // 10 dividers remain, and the Dark Mode divider comes directly under Business Profile.
    for (int i = 0; i < m_tiles.size(); ++i) {
        SettingsTile* t = m_tiles[i];
        const bool shown = owner || !settingsRowIsOwners(t->objectName());
        t->setVisible(shown);
        if (m_dividers[i])
            m_dividers[i]->setVisible(shown && !first);
        if (shown)
            first = false;
    }

    const auto& user = authProvider().state().currentUser;
    const QString fullName = user ? user->fullName.trimmed() : QString();
    SettingsTile* profile = tile("settingsProfile");
    profile->setSubtitle(fullName.isEmpty() ? translate(QStringLiteral("My Account Profile")) : fullName);
    // tvData is true when the subtitle holds the user's own text and false for the translated
    // fallback. The address row below follows the same rule.
    profile->subtitleLabel()->setProperty("tvData", !fullName.isEmpty());
    m_userAvatar->setName(fullName);
    m_userAvatar->setPhotoUrl(user ? user->profilePicPath : std::nullopt);
    // A key needs both a signed-in user and an id; without either it is cleared, so the avatar
    // does not stay tied to an earlier user.
    m_userAvatar->setEntityKeyName(user && user->id ? std::optional(EntityMediaService::entityKey(MediaKind::avatar, *user->id)) : std::nullopt);

    const auto business = businessProvider().state().activeBusiness();
    const QString address = business ? business->address.trimmed() : QString();
    SettingsTile* businessRow = tile("settingsBusinessProfile");
    businessRow->setSubtitle(address.isEmpty() ? translate(QStringLiteral("Set shop name, phone & receipt address")) : address);
    businessRow->subtitleLabel()->setProperty("tvData", !address.isEmpty());

    {
        // Setting the switch from the state must not look like a tap: with its signals blocked,
        // the toggled handler does not run. The inner block ends the blocking right after the
        // change.
        const QSignalBlocker quiet(m_darkSwitch);
        m_darkSwitch->setChecked(themeProvider().state() == ThemeType::dark);
    }
    tile("settingsAppLock")->setSubtitle(translate(lockLabel()));
    tile("settingsLanguage")->setSubtitle(m_languageLabel);
    // A language is named in its own words, as the language sheet lists it.
    tile("settingsLanguage")->subtitleLabel()->setProperty("tvData", true);
    const CurrencyInfo& currency = currencyProvider().state();
    // Symbol, space, code: "$" and "USD" would give "$ USD".
    tile("settingsCurrency")->setSubtitle(currency.symbol() + u' ' + currency.code());
}

// Reads the stored values again each time the screen comes back. While the first load is still
// running m_loaded is false, so the first show does not start a second one.
void SettingsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Back from setting a PIN, the lock it turned on shows.
    if (m_loaded)
        startDetached(loadSettings());
}

// Reads the lock and the language, then applies both or neither: if one store gives no answer, the
// other's value is dropped as well and both rows keep their text.
QCoro::Task<> SettingsScreen::loadSettings()
{
    QPointer self(this);
    const std::optional<AppLockKind> lock = co_await AppLockSettings::readLock();
    const std::optional<QString> code = co_await StoredLanguage::readCode();
    // Checked after the last wait and before any member is touched, since the screen may have been
    // closed during either read.
    if (!self)
        co_return;
    // A store that did not answer leaves the labels as they were.
    if (lock && code) {
        m_lock = *lock;
        m_languageLabel = StoredLanguage::nameOf(*code);
    }
    // Set even when a store gave no answer, so the next show tries again.
    m_loaded = true;
    refresh();
    emit loaded();
}

void SettingsScreen::showToast(const QString& text)
{
    SnackBar::show(this, text, SnackKind::success, std::chrono::seconds(2));
}

// Opens at most one sheet: a tap while one is up does nothing. open() returns at once, and the
// choice arrives later through lockChosen.
void SettingsScreen::showAppLockSheet()
{
    if (m_lockSheet)
        return;
    m_lockSheet = new AppLockSheet(m_lock, this);
    m_lockSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_lockSheet, &AppLockSheet::lockChosen, this, [this](AppLockKind kind) { startDetached(chooseLock(kind)); });
    m_lockSheet->open();
}

// Has AppLockSettings decide on the chosen lock, then matches the screen to the outcome. m_lock
// changes only when the outcome is changed, so the row never shows a lock that was merely asked
// for.
QCoro::Task<> SettingsScreen::chooseLock(AppLockKind chosen)
{
    // The sheet can report another choice while the first is still waiting, for instance for a
    // PIN; the second is dropped.
    if (m_choosingLock)
        co_return;
    m_choosingLock = true;
    QPointer self(this);
    const AppLockKind current = m_lock;
    // Passed to choose() as the way to ask for the current PIN. It is a local of this coroutine,
    // so the self it captures stays alive during the wait below. If the screen has gone, it
    // answers with no PIN.
    AppLockSettings::AskPin ask = [self]() -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        co_return co_await askCurrentAppPin(self);
    };
    const AppLockSettings::Outcome outcome = co_await AppLockSettings::choose(current, chosen, ask);
    // With the screen gone there is no flag to clear and no sheet to close, and lockChoiceDone is
    // not sent.
    if (!self)
        co_return;
    m_choosingLock = false;
    using Outcome = AppLockSettings::Outcome;
    switch (outcome) {
    case Outcome::changed:
        m_lock = chosen;
        refresh();
        // Tested again here and in the other cases, because the user may have closed the sheet
        // during the wait.
        if (m_lockSheet)
            m_lockSheet->accept();
        showToast(translate(QStringLiteral("App Lock set to %1")).arg(translate(AppLockSettings::label(chosen))));
        break;
    case Outcome::kept:
        if (m_lockSheet)
            m_lockSheet->accept();
        break;
    // m_lock stays as it was. The user is sent to set a PIN, and showEvent() reads the stored lock
    // again on return.
    case Outcome::needsPinSetup:
        if (m_lockSheet)
            m_lockSheet->accept();
        SnackBar::show(this, translate(QStringLiteral("Set a PIN first: the lock turns on once it is saved.")), SnackKind::info,
                       std::chrono::seconds(3));
        pushFromSettings(QStringLiteral("/pin-setup"));
        break;
    // The sheet stays open for another try. The message is the reason held by authProvider(), or a
    // general one if that is empty.
    case Outcome::wrongPin: {
        const QString why = authProvider().state().errorMessage.value_or(QString());
        SnackBar::show(this, why.isEmpty() ? translate(QStringLiteral("Incorrect PIN. Access Denied.")) : translate(why), SnackKind::error,
                       std::chrono::seconds(3));
        break;
    }
    case Outcome::notAvailable:
        SnackBar::show(this, translate(QStringLiteral("Fingerprint is not available on this device")), SnackKind::warning,
                       std::chrono::seconds(3));
        break;
    case Outcome::cancelled:
    case Outcome::notSaved:
        // The sheet stays, with the lock as it was.
        break;
    }
    // Sent for every outcome that gets this far, including cancelled and notSaved. A call turned
    // away by the flag above sends nothing.
    emit lockChoiceDone(outcome);
}

// Follows the same pattern as the lock sheet: one at a time, deleted on close, with the choice
// handled in a coroutine.
void SettingsScreen::showLanguageSheet()
{
    if (m_languageSheet)
        return;
    m_languageSheet = new LanguageSheet(m_languageLabel, this);
    m_languageSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_languageSheet, &LanguageSheet::languageChosen, this, [this](const LanguageChoice& c) { startDetached(chooseLanguage(c)); });
    m_languageSheet->open();
}

// Takes the choice by value: the signal delivers a reference that may not outlive the emission,
// while the coroutine needs the choice after its first wait.
QCoro::Task<> SettingsScreen::chooseLanguage(LanguageChoice choice)
{
    QPointer self(this);
    try {
        // Everything below depends on this succeeding. If it throws, the function ends with the
        // label unchanged and no success message.
        co_await localeProvider().setLocale(choice.code);
    } catch (...) {
        // Not stored: the sheet stays, and nothing says it was set.
        notice(QStringLiteral("Language choice notice: "), error_hooks::currentExceptionText());
        co_return;
    }
    // The pages are built again in the new language, this one too: the toast belongs to the window.
    SnackBar::show(nullptr, translate(QStringLiteral("Language set to ")) + choice.name, SnackKind::success, std::chrono::seconds(2));
    // Tested only after the message, which does not need this screen. What follows uses its
    // members and must be skipped if it was replaced.
    if (!self)
        co_return;
    m_languageLabel = choice.name;
    refresh();
    if (m_languageSheet)
        m_languageSheet->accept();
}

// The screen shows a message when a currency is chosen and stores nothing itself; the row's text
// changes when currencyProvider() reports the new currency.
void SettingsScreen::showCurrencySheet()
{
    if (m_currencySheet)
        return;
    m_currencySheet = new CurrencySelectorSheet(this);
    m_currencySheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_currencySheet, &CurrencySelectorSheet::currencyChosen, this,
            [this](const CurrencyInfo& c) { showToast(translate(QStringLiteral("Currency set to %1")).arg(c.label())); });
    m_currencySheet->open();
}

// Looks up the business at the moment of the tap and stops with a message if there is none, so the
// dialog always gets a real one.
void SettingsScreen::openBusinessProfileDialog()
{
    const auto business = businessProvider().state().activeBusiness();
    if (!business) {
        SnackBar::show(this, translate(QStringLiteral("No active business found")), SnackKind::error, std::chrono::seconds(2));
        return;
    }
    BusinessEditDialog::show(this, *business);
}

QCoro::Task<> SettingsScreen::confirmLogout()
{
    // Taken before the wait, as the screen may be deleted while the user decides.
    QPointer self(this);
    const bool signedOut = co_await confirmAndSignOut(this);
    if (signedOut && self)
        routerProvider().go(QStringLiteral("/login"));
}

// Runs in three steps: ask, delete, report. The screen is checked after each wait, because both
// the dialog and the store can take long enough for it to be closed.
QCoro::Task<> SettingsScreen::showDeleteBusinessDialog()
{
    QPointer self(this);
    // This copy fixes which business is meant. If another becomes active while the dialog is open,
    // the deletion still goes to the one that was active when the question was asked.
    const auto business = businessProvider().state().activeBusiness();
    if (!business) {
        SnackBar::show(this, translate(QStringLiteral("No active business found")), SnackKind::error, std::chrono::seconds(2));
        co_return;
    }
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Delete Business")), this);
    dialog->setObjectName("deleteBusinessDialog");
    dialog->setTitleIcon(IconKind::bin);
    dialog->setFixedCardWidth(420);
    auto* text = textLabel(translate(QStringLiteral("Are you sure you want to delete this business? All data will be permanently removed and "
                                                    "cannot be recovered.")),
                           "bodyMedium", dialog->panel());
    text->setObjectName("deleteBusinessText");
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("deleteBusinessCancel");
    KitButton* remove = dialog->addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    remove->setObjectName("deleteBusinessConfirm");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    const bool agreed = co_await openAndAwaitAccepted(dialog);
    // Anything but the Delete button, or a screen that has gone, ends here with nothing deleted.
    if (!agreed || !self)
        co_return;
    auto& store = businessProvider();
    // Remembered so that an older message is not taken for the reason of this failure. If it was
    // "A" before and is still "A" afterwards, the general text is shown; if it has become "B", "B"
    // is shown.
    const std::optional<QString> before = store.state().errorMessage;
    const bool deleted = co_await store.deleteBusiness(business->id);
    if (!self)
        co_return;
    if (deleted) {
        showToast(translate(QStringLiteral("Business deleted")));
        co_return;
    }
    // The store's reason when this delete gave one; a refusal it leaves unexplained gets ours.
    const std::optional<QString> after = store.state().errorMessage;
    const QString why = after && after != before ? translate(*after) : translate(QStringLiteral("The business was not deleted."));
    SnackBar::show(this, why, SnackKind::error, std::chrono::seconds(4));
}

QCoro::Task<> SettingsScreen::showDeleteAccountDialog()
{
    // No part of this system can delete an account: the dialog says who can, and nothing is
    // claimed done.
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Delete Account")), this);
    dialog->setObjectName("deleteAccountDialog");
    dialog->setTitleIcon(IconKind::warning);
    dialog->setFixedCardWidth(420);
    auto* text = textLabel(translate(QStringLiteral("Contact support to delete your account")), "bodyMedium", dialog->panel());
    text->setObjectName("deleteAccountText");
    dialog->contentLayout()->addWidget(text);
    KitButton* close = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    close->setObjectName("deleteAccountClose");
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    // Nothing follows the wait, so the screen needs no check here, and the answer is ignored.
    co_await openAndAwaitAccepted(dialog);
}

void registerSettingsScreenPage()
{
    // The factory takes no parameters from the map and returns a parentless screen, to be owned by
    // whoever asked for it.
    PageRegistry::instance().add(QStringLiteral("SettingsScreen"), [](const QVariantMap&) { return new SettingsScreen; });
}

} // namespace tv

#include "moc_settings_screen.cpp"
