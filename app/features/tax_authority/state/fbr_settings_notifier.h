#pragma once
// The active business's tax-authority profile: loaded once (local row, else a new default row,
// then the backend's row when online), reloaded on a business switch, saved on every change.
#include "features/tax_authority/models/fbr_settings_model.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tv {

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

private:
    bool m_loading = true;
    QString m_loadError;
    std::optional<FbrSettingsModel> m_current;
};

FbrSettingsNotifier& fbrSettingsProvider();

} // namespace tv
