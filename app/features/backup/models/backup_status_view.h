#pragma once
// What the top of the backup screen says about this business's backup: whether one was ever
// made, when, and whether Google Drive is connected to take the next one.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct BackupStatusView {
    bool backedUp = false;
    // The notice asking to connect Drive stands only while it is not.
    bool driveConnected = false;
    QString headline;  // "Backup is up to date" or "No backup yet"
    QString cardLine;  // the same, as the status card's sentence
    QString driveLine; // "Google Drive connected" or "Google Drive is not connected"
    // The time of the last backup that was made; none before the first.
    std::optional<QDateTime> lastBackupAt;

    static BackupStatusView of(const std::optional<QDateTime>& lastBackup, bool driveConnected);
};

} // namespace tv
