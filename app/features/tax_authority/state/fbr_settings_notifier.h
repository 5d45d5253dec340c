#pragma once
// The active business's tax-authority profile: loaded once (local row, else the backend's row
// when online, else the default, written only by the first save), reloaded on a business switch
// and before a save when the active business is another, saved on every change.
// The bearer token is kept per business in this PC's secure store; the row never holds it, so
// it is entered on each PC that reports.
#include "features/tax_authority/models/fbr_settings_model.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tv {

class AppContext;

// Each criterion left out keeps its value.
struct FbrEligibilityChange {
    std::optional<bool> mall, area, chain, card, electricity;
};

class FbrSettingsNotifier : public Notifier {
    Q_OBJECT
public:
    explicit FbrSettingsNotifier(QObject* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The load's failure, shown instead of the settings; empty when it loaded.
    QString loadError() const { return m_loadError; }
    const std::optional<FbrSettingsModel>& current() const { return m_current; }

    QCoro::Task<> loadSettings();
    QCoro::Task<bool> saveSettings(FbrSettingsModel profile);
    QCoro::Task<bool> toggleFbrModule(bool enabled);
    QCoro::Task<bool> setDefaultInvoiceMode(QString mode);
    QCoro::Task<bool> setEnvironment(QString environment);
    QCoro::Task<bool> updateEligibility(FbrEligibilityChange change);
    // The connection test on the stored profile; a pass is recorded and the audit list reloaded.
    QCoro::Task<FbrTestResult> testSandbox();
    QCoro::Task<bool> activateProduction(QString authToken, QString posId);

    // Where this PC keeps a business's bearer token.
    static QString tokenKey(const QString& businessId);

private:
    void resetForBusinessSwitch();
    void publish(std::optional<FbrSettingsModel> profile, QString loadError = {});
    // The current profile changed by `change`, saved; false when none is loaded.
    QCoro::Task<bool> saveChanged(std::function<void(FbrSettingsModel&)> change);
    // Reloads when the profile held is not the active business's; whether it is now.
    QCoro::Task<bool> followActiveBusiness(QString active);
    // After the server refused a save for good: the local row and the state go back to the
    // server's profile (or to `before` when it has none or is not reached).
    QCoro::Task<bool> keepShopProfile(FbrSettingsModel before);

    // The context whose business this profile is.
    AppContext* m_context = nullptr;
    quint64 m_generation = 0;
    // The generation the last load began in.
    quint64 m_loadStarted = 0;
    // What the secure store holds for the loaded business; none when it could not be read.
    std::optional<QString> m_storedToken;
    bool m_loading = true;
    QString m_loadError;
    std::optional<FbrSettingsModel> m_current;
};

FbrSettingsNotifier& fbrSettingsProvider();

} // namespace tv
