#pragma once
// What the tax-authority screens read and call: the business's profile with its operations, the
// audit list, the bills waiting for upload and the stamping of a bill at payment. The one in use
// forwards to the feature's stores; a test puts its own in place.
#include "features/tax_authority/models/fbr_audit_log_model.h"
#include "features/tax_authority/models/fbr_settings_model.h"
#include "features/tax_authority/services/fbr_payment_stamp.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

class FbrScreenSource : public QObject {
    Q_OBJECT
public:
    explicit FbrScreenSource(QObject* parent = nullptr);

    // The one in use: the feature's stores unless a test installed its own.
    static FbrScreenSource& current();
    // Null puts the stores back.
    static void install(FbrScreenSource* source);

    virtual bool isLoading() const;
    virtual QString loadError() const;
    virtual std::optional<FbrSettingsModel> profile() const;

    virtual QCoro::Task<bool> saveSettings(FbrSettingsModel profile);
    virtual QCoro::Task<bool> toggleFbrModule(bool enabled);
    virtual QCoro::Task<bool> setDefaultInvoiceMode(QString mode);
    virtual QCoro::Task<bool> setEnvironment(QString environment);
    virtual QCoro::Task<bool> updateEligibility(FbrEligibilityChange change);
    virtual QCoro::Task<FbrTestResult> testSandbox();
    virtual QCoro::Task<bool> activateProduction(QString authToken, QString posId);

    virtual bool logsLoading() const;
    virtual QString logsError() const;
    virtual QList<FbrAuditLogModel> logs() const;
    virtual QCoro::Task<> reloadLogs();

    // Bills of the active business the authority has not answered yet.
    virtual int waitingBills() const;

    virtual QCoro::Task<FbrPaymentStamp> stamp(QVariantMap bill, FbrSettingsModel settings);

signals:
    void profileChanged();
    void logsChanged();
    void waitingChanged();
};

} // namespace tv
