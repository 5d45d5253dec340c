/*
 * Runs the backup operations one at a time and turns their results into the state the screens
 * show. Each public method binds its body coroutine and passes it to perform, which sets the busy
 * flag, clears the old messages, awaits the body and records a failure as error text. The bodies
 * call the Drive service and write what it returned through update, so a body that throws before
 * its update leaves the earlier account, list or restore outcome in place. Restores and adoptions
 * that wrote rows also reload the stores.
 */
#include "backup_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/utils/notice_log.h"
#include "features/backup/models/backup_error.h"
#include "features/backup/models/backup_format.h"
#include "features/backup/services/google_drive_backup_service.h"
#include "l10n/translate.h"

#include <functional>

namespace tv {

BackupNotifier::BackupNotifier(AppContext& context) : m_context(context) {}

// These names go into the log notices of perform. The switch has no default, so a compiler that
// checks enum switches can point out an operation without a name.
QString BackupNotifier::operationName(BackupOperation op)
{
    switch (op) {
    case BackupOperation::load:
        return QStringLiteral("load");
    case BackupOperation::connectDrive:
        return QStringLiteral("connectDrive");
    case BackupOperation::disconnectDrive:
        return QStringLiteral("disconnectDrive");
    case BackupOperation::refreshBackups:
        return QStringLiteral("refreshBackups");
    case BackupOperation::backupToDrive:
        return QStringLiteral("backupToDrive");
    case BackupOperation::restoreFromDrive:
        return QStringLiteral("restoreFromDrive");
    case BackupOperation::deleteBackup:
        return QStringLiteral("deleteBackup");
    case BackupOperation::exportToFile:
        return QStringLiteral("exportToFile");
    case BackupOperation::importFromFile:
        return QStringLiteral("importFromFile");
    case BackupOperation::adoptUnownedRows:
        return QStringLiteral("adoptUnownedRows");
    }
    return {};
}

void BackupNotifier::update(const std::function<void(BackupState&)>& change)
{
    // The change works on a copy that is handed over once, so fields that belong together arrive
    // in a single setState.
    BackupState s = state();
    change(s);
    setState(std::move(s));
}

void BackupNotifier::onProgress(const BackupProgress& progress)
{
    update([&](BackupState& s) { s.progress = progress; });
}

// What a restore did, each count named, so a record kept or skipped is never reported as restored.
QString BackupNotifier::restoredText(const QString& lead, const RestoreOutcome& outcome) const
{
    // The lead takes its counts by position, added as %1 and updated as %2. With 3 added, 1
    // updated and 2 kept, a Drive restore reads in English: Restore complete! 3 records added, 1
    // updated. 2 newer or unsent records on this device were kept.
    QString text = translate(lead).arg(outcome.added).arg(outcome.updated);
    if (outcome.keptLocal > 0)
        text += u' ' + translate(QStringLiteral("%1 newer or unsent records on this device were kept.")).arg(outcome.keptLocal);
    if (outcome.skipped > 0)
        text += u' ' + translate(QStringLiteral("%1 records could not be used and were skipped.")).arg(outcome.skipped);
    if (outcome.otherBusiness > 0)
        text += u' ' + translate(QStringLiteral("%1 records that another business keeps on this device were left to it.")).arg(outcome.otherBusiness);
    if (const int unowned = outcome.unownedCount(); unowned > 0)
        text += u' ' + translate(QStringLiteral("%1 restored records belong to no business; they join this business only if you agree.")).arg(unowned);
    return text;
}

// The stores showing the restored tables load them again, as after rows pulled from the backend.
void BackupNotifier::reloadStores()
{
    m_context.service<AppResetService>().reloadShowing(backup_format::tables());
}

QCoro::Task<bool> BackupNotifier::perform(BackupOperation op, std::function<QCoro::Task<>()> body)
{
    // Nothing suspends between this check and the setting of isBusy below, so two calls on one
    // thread cannot both get through. A call turned away answers false and leaves the state of the
    // running operation, its messages included, untouched.
    if (state().isBusy)
        co_return false;
    update([op](BackupState& s) {
        s.isBusy = true;
        s.running = op;
        s.progress = {};
        s.message.reset();
        s.errorMessage.reset();
    });
    std::optional<QString> error;
    try {
        co_await body();
    } catch (const BackupError& e) {
        // A refusal of the restore's own checks is said in the language chosen.
        error = e.translated();
        // The log takes text() rather than the translation shown on screen.
        notice(QStringLiteral("BackupNotifier %1 error: ").arg(operationName(op)), e.text());
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        notice(QStringLiteral("BackupNotifier %1 error: ").arg(operationName(op)), *error);
    }
    // Runs after success and after a failure caught above, so the busy flag is cleared in both
    // cases. The message is not touched here, because on success it is the one the body has just
    // set.
    update([&](BackupState& s) {
        s.isBusy = false;
        s.running.reset();
        s.errorMessage = error;
    });
    // Tests whether an error is held, not whether its text is empty: an exception with an empty
    // what() still counts as a failure.
    co_return !error;
}

BackupProgressFn BackupNotifier::progressFn()
{
    return [this](const BackupProgress& p) { onProgress(p); };
}

QCoro::Task<> BackupNotifier::loadBody()
{
    auto& service = m_context.service<GoogleDriveBackupService>();
    const auto account = co_await service.checkSilentSignIn();
    const auto last = co_await service.getLastBackupTime();
    update([&](BackupState& s) {
        s.account = account ? account : service.currentAccount();
        s.lastBackupTime = last;
    });
}

QCoro::Task<> BackupNotifier::connectBody()
{
    const auto account = co_await m_context.service<GoogleDriveBackupService>().signIn();
    update([&](BackupState& s) {
        s.account = account;
        s.message = translate(QStringLiteral("Google Drive connected: ")) + account.email;
    });
}

QCoro::Task<> BackupNotifier::disconnectBody()
{
    co_await m_context.service<GoogleDriveBackupService>().signOut();
    update([](BackupState& s) {
        s.account.reset();
        s.backups.clear();
        s.message = translate(QStringLiteral("Google Drive disconnected."));
    });
}

QCoro::Task<> BackupNotifier::refreshBody()
{
    const auto items = co_await m_context.service<GoogleDriveBackupService>().listDriveBackups();
    update([&](BackupState& s) { s.backups = items; });
}

QCoro::Task<> BackupNotifier::backupBody()
{
    auto& service = m_context.service<GoogleDriveBackupService>();
    const DriveUploadResult uploaded = co_await service.uploadBackupToDrive(progressFn());
    // The backup is in Drive whatever the listing answers next: a failed listing keeps the old list.
    std::optional<QList<DriveBackupItem>> items;
    // Caught here rather than in perform, which would report the finished upload as failed.
    try {
        items = co_await service.listDriveBackups();
    } catch (const std::exception& e) {
        notice(QStringLiteral("BackupNotifier backupToDrive listing note: "), QString::fromUtf8(e.what()));
    }
    const auto last = co_await service.getLastBackupTime();
    update([&](BackupState& s) {
        // items is unset only when the listing failed. A listing that worked but found no backups
        // holds an empty list, and that does replace the old one.
        if (items)
            s.backups = *items;
        s.lastBackupTime = last;
        s.account = service.currentAccount();
        s.message = translate(QStringLiteral("Backup completed! %1 records stored in Google Drive.")).arg(uploaded.records);
    });
}

QCoro::Task<> BackupNotifier::restoreBody(QString fileId)
{
    const RestoreOutcome outcome = co_await m_context.service<GoogleDriveBackupService>().restoreBackupFromDrive(fileId, progressFn());
    // When the outcome counts no written rows, the stores are spared a needless reload.
    if (outcome.written() > 0)
        reloadStores();
    update([&](BackupState& s) {
        // Replaces the outcome of any earlier restore, so adoptUnownedRows afterwards works on the
        // rows of this one alone.
        s.lastRestore = outcome;
        s.message = restoredText(QStringLiteral("Restore complete! %1 records added, %2 updated."), outcome);
    });
}

QCoro::Task<> BackupNotifier::deleteBody(QString fileId)
{
    // The service answers a failed deletion with false. Throwing turns that into the error path of
    // perform and skips the update, so the backup stays in the list.
    if (!co_await m_context.service<GoogleDriveBackupService>().deleteDriveBackup(fileId))
        throw std::runtime_error("The backup could not be deleted from Google Drive.");
    update([&](BackupState& s) {
        s.backups.removeIf([&](const DriveBackupItem& item) { return item.id == fileId; });
        s.message = translate(QStringLiteral("Backup deleted from Google Drive."));
    });
}

// chosen points into the coroutine frame of exportToFile, which stays alive while it awaits
// perform. It tells a choice the user called off, which ends here with neither error nor message,
// from a finished export.
QCoro::Task<> BackupNotifier::exportBody(bool* chosen)
{
    const auto path = co_await m_context.service<GoogleDriveBackupService>().exportLocalBackupFile(progressFn());
    *chosen = path.has_value();
    if (path)
        update([&](BackupState& s) { s.message = translate(QStringLiteral("Backup file ready: ")) + *path; });
}

QCoro::Task<> BackupNotifier::importBody(BackupImportConfirm confirm, bool* picked)
{
    auto& service = m_context.service<GoogleDriveBackupService>();
    QCoro::Task<std::optional<RestoreOutcome>> importing = service.importLocalBackupFile(progressFn(), std::move(confirm));
    const std::optional<RestoreOutcome> outcome = co_await std::move(importing);
    *picked = outcome.has_value();
    // No outcome means that no file was picked or the user declined. Returning normally lets
    // perform end without an error, and picked, already set to false, makes importFromFile answer
    // false all the same.
    if (!outcome)
        co_return;
    if (outcome->written() > 0)
        reloadStores();
    update([&](BackupState& s) {
        s.lastRestore = *outcome;
        s.message = restoredText(QStringLiteral("Backup file restored! %1 records added, %2 updated."), *outcome);
    });
}

QCoro::Task<> BackupNotifier::adoptBody()
{
    const RowIds rows = state().lastRestore ? state().lastRestore->unowned : RowIds{};
    const int adopted = co_await m_context.service<GoogleDriveBackupService>().adoptUnownedRows(rows);
    if (adopted > 0)
        reloadStores();
    update([&](BackupState& s) {
        // Cleared only after the service has returned, so the same rows are not adopted twice. If
        // the service throws, this is not reached and the rows stay listed for another try.
        if (s.lastRestore)
            s.lastRestore->unowned.clear();
        s.message = translate(QStringLiteral("Added %1 records to this business.")).arg(adopted);
    });
}

QCoro::Task<bool> BackupNotifier::adoptUnownedRows()
{
    // Checked before perform, so having nothing to adopt neither shows a busy state nor clears the
    // last message.
    if (!state().lastRestore || state().lastRestore->unowned.isEmpty())
        co_return false;
    co_return co_await perform(BackupOperation::adoptUnownedRows, std::bind_front(&BackupNotifier::adoptBody, this));
}

QCoro::Task<bool> BackupNotifier::load()
{
    co_return co_await perform(BackupOperation::load, std::bind_front(&BackupNotifier::loadBody, this));
}

QCoro::Task<bool> BackupNotifier::connectDrive()
{
    co_return co_await perform(BackupOperation::connectDrive, std::bind_front(&BackupNotifier::connectBody, this));
}

QCoro::Task<bool> BackupNotifier::disconnectDrive()
{
    co_return co_await perform(BackupOperation::disconnectDrive, std::bind_front(&BackupNotifier::disconnectBody, this));
}

QCoro::Task<bool> BackupNotifier::refreshBackups()
{
    co_return co_await perform(BackupOperation::refreshBackups, std::bind_front(&BackupNotifier::refreshBody, this));
}

QCoro::Task<bool> BackupNotifier::backupToDrive()
{
    co_return co_await perform(BackupOperation::backupToDrive, std::bind_front(&BackupNotifier::backupBody, this));
}

QCoro::Task<bool> BackupNotifier::restoreFromDrive(QString fileId)
{
    // bind_front stores its own copy of the id in the function, which perform holds in its frame
    // until the body is done.
    co_return co_await perform(BackupOperation::restoreFromDrive, std::bind_front(&BackupNotifier::restoreBody, this, fileId));
}

QCoro::Task<bool> BackupNotifier::deleteBackup(QString fileId)
{
    co_return co_await perform(BackupOperation::deleteBackup, std::bind_front(&BackupNotifier::deleteBody, this, fileId));
}

QCoro::Task<bool> BackupNotifier::exportToFile()
{
    bool chosen = false;
    const bool ok = co_await perform(BackupOperation::exportToFile, std::bind_front(&BackupNotifier::exportBody, this, &chosen));
    co_return ok && chosen;
}

QCoro::Task<bool> BackupNotifier::importFromFile(BackupImportConfirm confirm)
{
    bool picked = false;
    const bool ok = co_await perform(BackupOperation::importFromFile, std::bind_front(&BackupNotifier::importBody, this, std::move(confirm), &picked));
    // ok alone is also true when the user backed out, so both values are needed.
    co_return ok && picked;
}

BackupNotifier& backupProvider(ProviderScope& scope)
{
    return scope.get<BackupNotifier>([&scope] {
        // A scope with no parent, or one whose parent is not an AppContext, falls back to the
        // current context.
        auto* context = qobject_cast<AppContext*>(scope.parent());
        return new BackupNotifier(context ? *context : AppContext::current());
    });
}

BackupNotifier& backupProvider()
{
    return backupProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_backup_notifier.cpp"
