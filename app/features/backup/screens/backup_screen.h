#pragma once
// The backup of the active business: connect a Google account, back up to its Drive, restore or
// delete the backups kept there, and export or restore a backup file on this PC. The backup
// operations run one at a time; while one runs, the buttons of the others are off.
#include "features/backup/models/drive_backup_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class BackupNotifier;
class BackupStatusPanel;
class DesktopLayoutScaffold;
class DriveBackupsSection;
class GoogleDriveCard;
class KitButton;
class LocalBackupCard;

class BackupScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 820;

    explicit BackupScreen(QWidget* parent = nullptr);
    ~BackupScreen() override;

    BackupStatusPanel* statusPanel() const { return m_status; }
    GoogleDriveCard* driveCard() const { return m_driveCard; }
    KitButton* backupNowButton() const { return m_backupNow; }
    QLabel* backupProgressLabel() const { return m_progress; }
    DriveBackupsSection* backupsSection() const { return m_section; }
    LocalBackupCard* localCard() const { return m_local; }

private:
    QWidget* buildBackupNow(QWidget* parent);
    void refresh();
    void showSuccessSnack(const QString& text);
    void showErrorSnack(const QString& text);
    // The failure of the operation just ended after its prefix; nothing when it was refused
    // because another one was running.
    void showFailure(const QString& prefix);

    QCoro::Task<> initGoogleDriveState();
    QCoro::Task<> connectGoogleDrive();
    QCoro::Task<> disconnectGoogle();
    QCoro::Task<> doBackupNow();
    QCoro::Task<> loadDriveBackups();
    QCoro::Task<> restoreBackupItem(DriveBackupItem item);
    QCoro::Task<> deleteBackupItem(DriveBackupItem item);
    QCoro::Task<> exportLocalBackup();
    QCoro::Task<> importLocalBackup();
    // After a restore that brought in records of no business.
    QCoro::Task<> offerUnownedRows();

    QPointer<BackupNotifier> m_backups;
    bool m_exportAnnounced = false;

    DesktopLayoutScaffold* m_frame = nullptr;
    BackupStatusPanel* m_status = nullptr;
    GoogleDriveCard* m_driveCard = nullptr;
    QWidget* m_backupNowBox = nullptr;
    KitButton* m_backupNow = nullptr;
    QLabel* m_progress = nullptr;
    DriveBackupsSection* m_section = nullptr;
    LocalBackupCard* m_local = nullptr;
};

// "BackupScreen".
void registerBackupPages();

} // namespace tv
