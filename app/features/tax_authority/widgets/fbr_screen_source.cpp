/*
 * Gives the tax-authority screens one object to read from and call. current() returns the
 * installed source or, failing that, a shared default whose methods pass each call to the settings
 * store, the audit log store or the submission queue. The default also turns the change signals of
 * those three into its own, so a screen has just one object to connect to.
 */
#include "fbr_screen_source.h"

#include "features/tax_authority/services/fbr_submission_queue.h"
#include "features/tax_authority/state/fbr_audit_logs_notifier.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

// A QPointer turns null when the installed source is deleted, so current() then falls back to the
// stores instead of returning a dead object.
QPointer<FbrScreenSource>& fbrInstalledSource()
{
    static QPointer<FbrScreenSource> source;
    return source;
}

} // namespace

FbrScreenSource::FbrScreenSource(QObject* parent) : QObject(parent) {}

// Screens ask again at each use, since the answer changes with install(); a reference kept for
// long may be to a source no longer in use.
FbrScreenSource& FbrScreenSource::current()
{
    if (FbrScreenSource* installed = fbrInstalledSource())
        return *installed;
    // The stores' own: their signals become this source's.
    static auto* stores = [] {
        // Built once, on the first call that finds nothing installed, and kept without a parent
        // until the program ends. Its signal connections are made here and not in the constructor,
        // so a source of another kind has to emit its own signals.
        auto* source = new FbrScreenSource;
        QObject::connect(&fbrSettingsProvider(), &Notifier::changed, source, &FbrScreenSource::profileChanged);
        QObject::connect(&fbrAuditLogsProvider(), &Notifier::changed, source, &FbrScreenSource::logsChanged);
        QObject::connect(&FbrSubmissionQueue::instance(), &FbrSubmissionQueue::pendingChanged, source,
                         &FbrScreenSource::waitingChanged);
        return source;
    }();
    return *stores;
}

void FbrScreenSource::install(FbrScreenSource* source)
{
    // Ownership stays with the caller. No signal is emitted, and connections made to the previous
    // source stay with it.
    fbrInstalledSource() = source;
}

// The methods from here on keep no state and go straight to the stores. A subclass that leaves one
// of them alone therefore still reaches the real store through it.
bool FbrScreenSource::isLoading() const { return fbrSettingsProvider().isLoading(); }
QString FbrScreenSource::loadError() const { return fbrSettingsProvider().loadError(); }
std::optional<FbrSettingsModel> FbrScreenSource::profile() const { return fbrSettingsProvider().current(); }

QCoro::Task<bool> FbrScreenSource::saveSettings(FbrSettingsModel profile)
{
    // Not a coroutine itself: the store's own task is handed back for the caller to await, as in
    // the operations below.
    return fbrSettingsProvider().saveSettings(std::move(profile));
}
QCoro::Task<bool> FbrScreenSource::toggleFbrModule(bool enabled) { return fbrSettingsProvider().toggleFbrModule(enabled); }
QCoro::Task<bool> FbrScreenSource::setDefaultInvoiceMode(QString mode)
{
    return fbrSettingsProvider().setDefaultInvoiceMode(std::move(mode));
}
QCoro::Task<bool> FbrScreenSource::setEnvironment(QString environment)
{
    return fbrSettingsProvider().setEnvironment(std::move(environment));
}
QCoro::Task<bool> FbrScreenSource::updateEligibility(FbrEligibilityChange change)
{
    return fbrSettingsProvider().updateEligibility(change);
}
QCoro::Task<FbrTestResult> FbrScreenSource::testSandbox() { return fbrSettingsProvider().testSandbox(); }
QCoro::Task<bool> FbrScreenSource::activateProduction(QString authToken, QString posId)
{
    return fbrSettingsProvider().activateProduction(std::move(authToken), std::move(posId));
}

bool FbrScreenSource::logsLoading() const { return fbrAuditLogsProvider().isLoading(); }
QString FbrScreenSource::logsError() const { return fbrAuditLogsProvider().loadError(); }
QList<FbrAuditLogModel> FbrScreenSource::logs() const { return fbrAuditLogsProvider().logs(); }
QCoro::Task<> FbrScreenSource::reloadLogs() { return fbrAuditLogsProvider().reload(); }

int FbrScreenSource::waitingBills() const { return FbrSubmissionQueue::instance().pendingCount(); }

QCoro::Task<FbrPaymentStamp> FbrScreenSource::stamp(QVariantMap bill, FbrSettingsModel settings)
{
    return stampFbrBill(std::move(bill), std::move(settings));
}

} // namespace tv

#include "moc_fbr_screen_source.cpp"
