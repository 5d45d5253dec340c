#pragma once
// The backup operations as the settings' backup screen and the drawer call them. Each answers
// whether it worked; a failure keeps its text in errorMessage. A restore writes into the local
// database: callers ask the user to confirm it before they call one.
#include "core/providers/notifier.h"
#include "features/backup/models/backup_summary.h"
#include "features/backup/state/backup_state.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace tv {

class AppContext;
class ProviderScope;

class BackupNotifier : public StateNotifier<BackupState> {
    Q_OBJECT
public:
    explicit BackupNotifier(AppContext& context);

    // The stored sign-in, renewed without the user, and the time of the last Drive backup.
    QCoro::Task<bool> load();
    QCoro::Task<bool> connectDrive();
    QCoro::Task<bool> disconnectDrive();
    QCoro::Task<bool> refreshBackups();
    QCoro::Task<bool> backupToDrive();
    // A restore that wrote rows makes the stores showing them load again.
    QCoro::Task<bool> restoreFromDrive(QString fileId);
    QCoro::Task<bool> deleteBackup(QString fileId);
    // False also when the user chose no place (then without an error).
    QCoro::Task<bool> exportToFile();
    // False also when the user picked no file or, asked through confirm, declined (then without
    // an error). A file that fails the check is refused before confirm is asked.
    QCoro::Task<bool> importFromFile(BackupImportConfirm confirm = {});
    // Gives the active business the rows of the last restore that belonged to no business; the
    // caller asks the user first. False when there are none.
    QCoro::Task<bool> adoptUnownedRows();

private:
    static QString operationName(BackupOperation op);
    // Runs one operation unless another is under way; its failure becomes the error text.
    QCoro::Task<bool> perform(BackupOperation op, std::function<QCoro::Task<>()> body);
    QCoro::Task<> loadBody();
    QCoro::Task<> connectBody();
    QCoro::Task<> disconnectBody();
    QCoro::Task<> refreshBody();
    QCoro::Task<> backupBody();
    QCoro::Task<> restoreBody(QString fileId);
    QCoro::Task<> deleteBody(QString fileId);
    QCoro::Task<> exportBody(bool* chosen);
    QCoro::Task<> importBody(BackupImportConfirm confirm, bool* picked);
    QCoro::Task<> adoptBody();
    BackupProgressFn progressFn();
    void update(const std::function<void(BackupState&)>& change);
    void onProgress(const BackupProgress& progress);
    // lead: the sentence with the added and updated counts.
    QString restoredText(const QString& lead, const RestoreOutcome& outcome) const;
    void reloadStores();

    AppContext& m_context;
};

BackupNotifier& backupProvider(ProviderScope& scope);
BackupNotifier& backupProvider();

} // namespace tv
