#pragma once
// What the backup screens and the drawer show: the Drive account, its backups, the work in hand
// and how the last step ended.
#include "features/backup/models/backup_progress.h"
#include "features/backup/models/drive_backup_item.h"
#include "features/backup/models/google_account.h"
#include "features/backup/models/restore_outcome.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace tv {

// The backup operations; one runs at a time.
enum class BackupOperation {
    load, connectDrive, disconnectDrive, refreshBackups, backupToDrive, restoreFromDrive, deleteBackup, exportToFile, importFromFile,
    adoptUnownedRows
};

struct BackupState {
    std::optional<DesktopGoogleSignInAccount> account{};
    QList<DriveBackupItem> backups{};
    std::optional<QDateTime> lastBackupTime{};
    bool isBusy = false;
    // The operation under way, while isBusy.
    std::optional<BackupOperation> running{};
    BackupProgress progress{};
    // The last step's outcome, for a snack bar: "Backup completed successfully!" and the like.
    std::optional<QString> message{};
    std::optional<QString> errorMessage{};
    std::optional<RestoreOutcome> lastRestore{};
};

} // namespace tv
