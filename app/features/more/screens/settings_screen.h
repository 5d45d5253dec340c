#pragma once
// The settings page at "/settings": the user's and the business's profiles, the owner's cashier
// and device tools, the look, the app lock, the language and currency, the printing studios,
// referrals, and the exits. It holds only the two labels it reads from the secure store; each
// row opens another page, a sheet or a dialog, or calls the store that owns the setting.
#include "features/more/state/app_lock_settings.h"
#include "core/widgets/icons.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

class AppBar;
class AppDialog;
class AppLockSheet;
class CurrencySelectorSheet;
class DesktopLayoutScaffold;
class EntityAvatar;
class LanguageSheet;
class SettingsTile;
class ToggleSwitch;

class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 800;

    explicit SettingsScreen(QWidget* parent = nullptr);

    // The rows on the card now, in order.
    QList<SettingsTile*> shownTiles() const;
    SettingsTile* tile(const char* name) const;
    ToggleSwitch* darkModeSwitch() const { return m_darkSwitch; }
    QString lockLabel() const { return AppLockSettings::label(m_lock); }
    const QString& languageLabel() const { return m_languageLabel; }
    // Set once the stored lock and language have been read.
    bool settingsLoaded() const { return m_loaded; }

    AppLockSheet* appLockSheet() const;
    LanguageSheet* languageSheet() const;
    CurrencySelectorSheet* currencySheet() const;

    QCoro::Task<> loadSettings();
    void showAppLockSheet();
    QCoro::Task<> chooseLock(AppLockKind chosen);
    void showLanguageSheet();
    QCoro::Task<> chooseLanguage(LanguageChoice choice);
    void showCurrencySheet();
    void openBusinessProfileDialog();
    QCoro::Task<> confirmLogout();
    QCoro::Task<> showDeleteBusinessDialog();
    QCoro::Task<> showDeleteAccountDialog();

signals:
    void loaded();
    // A lock choice has run to its end (changed or not).
    void lockChoiceDone(AppLockSettings::Outcome outcome);

protected:
    void showEvent(QShowEvent* event) override;

private:
    SettingsTile* addTile(const char* name, IconKind icon, const QString& title);
    void refresh();
    void showToast(const QString& text);

    AppLockKind m_lock = AppLockKind::none;
    QString m_languageLabel = languageChoices().first().name;
    bool m_loaded = false;
    bool m_choosingLock = false;

    DesktopLayoutScaffold* m_frame = nullptr;
    AppBar* m_bar = nullptr;
    QList<SettingsTile*> m_tiles;
    QList<QWidget*> m_dividers; // the line above each tile but the first
    EntityAvatar* m_userAvatar = nullptr;
    ToggleSwitch* m_darkSwitch = nullptr;
    QPointer<AppLockSheet> m_lockSheet;
    QPointer<LanguageSheet> m_languageSheet;
    QPointer<CurrencySelectorSheet> m_currencySheet;
};

// The page's entry in the page registry.
void registerSettingsScreenPage();

} // namespace tv
