/*
 * Turns the last backup time and the Drive connection into the texts of the backup screen,
 * translated at the moment of the call.
 */
#include "backup_status_view.h"

#include "l10n/translate.h"

namespace tv {

BackupStatusView BackupStatusView::of(const std::optional<QDateTime>& lastBackup, bool driveConnected)
{
    BackupStatusView view;
    // An invalid time counts as no backup. The flag is true only when the optional holds a value,
    // which lets the line below read it.
    view.backedUp = lastBackup && lastBackup->isValid();
    view.driveConnected = driveConnected;
    if (view.backedUp)
        view.lastBackupAt = *lastBackup;
    view.headline = translate(view.backedUp ? QStringLiteral("Backup is up to date") : QStringLiteral("No backup yet"));
    view.cardLine = translate(view.backedUp ? QStringLiteral("Backup is up to date.") : QStringLiteral("No backup yet."));
    view.driveLine = translate(driveConnected ? QStringLiteral("Google Drive connected") : QStringLiteral("Google Drive is not connected"));
    return view;
}

} // namespace tv
