#pragma once
// Backups of the active business: the document built from the local database, restored into it,
// written to a local file or read from one, and moved to and from the user's Google Drive after a
// browser sign-in. The database work runs on a worker thread and reports its progress; failures
// reach the caller as BackupError (or std::exception) carrying the text to show.
#include "features/backup/models/backup_progress.h"
#include "features/backup/models/backup_snapshot.h"
#include "features/backup/models/backup_summary.h"
#include "features/backup/models/drive_backup_item.h"
#include "features/backup/models/google_account.h"
#include "features/backup/models/restore_outcome.h"
#include "features/backup/services/google_drive_settings.h"
#include "features/backup/services/google_http.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>

#include <optional>

namespace tv {

class AppContext;

struct DriveUploadResult {
    bool success = false;
    QString fileId;
    QString fileName;
    int records = 0;
};

class GoogleDriveBackupService : public QObject {
    Q_OBJECT
public:
    static GoogleDriveBackupService& instance();
    explicit GoogleDriveBackupService(AppContext& context);
    ~GoogleDriveBackupService() override;

    // The settings are read from the context's data folder; tests point them at a stand-in.
    void setSettings(GoogleDriveSettings settings) { m_settings = std::move(settings); }
    const GoogleDriveSettings& settings() const { return m_settings; }

    // --- the document ---
    QCoro::Task<BackupSnapshot> generateBackupPayload(BackupProgressFn onProgress = {});
    // Checks the whole document before it writes anything; keeps newer and unsent local rows.
    QCoro::Task<RestoreOutcome> restoreFromBackupBytes(QByteArray json, BackupProgressFn onProgress = {});
    QCoro::Task<RestoreOutcome> restoreFromBackupPayload(QJsonObject document, BackupProgressFn onProgress = {});
    // Gives the active business the restored rows that belonged to no business, once the user has
    // agreed; the number of rows it took.
    QCoro::Task<int> adoptUnownedRows(RowIds rows);
    // Asks where to save, writes the document there readable by its owner only and hands it to the
    // share sheet; the path written, nothing when the user chose no place.
    QCoro::Task<std::optional<QString>> exportLocalBackupFile(BackupProgressFn onProgress = {});
    // Checks the picked file whole and, given confirm, asks before it writes anything; nothing
    // when the user picks no file or declines. A file that fails the check throws its reason.
    QCoro::Task<std::optional<RestoreOutcome>> importLocalBackupFile(BackupProgressFn onProgress = {}, BackupImportConfirm confirm = {});
    // The check of a restore, and what the document holds, without writing.
    QCoro::Task<BackupSummary> inspectBackupBytes(QByteArray json);

    // --- Google Drive ---
    QCoro::Task<DesktopGoogleSignInAccount> signIn();
    QCoro::Task<std::optional<DesktopGoogleSignInAccount>> checkSilentSignIn();
    const std::optional<DesktopGoogleSignInAccount>& currentAccount() const { return m_account; }
    QCoro::Task<QList<DriveBackupItem>> listDriveBackups();
    QCoro::Task<DriveUploadResult> uploadBackupToDrive(BackupProgressFn onProgress = {});
    QCoro::Task<RestoreOutcome> restoreBackupFromDrive(QString fileId, BackupProgressFn onProgress = {});
    QCoro::Task<bool> deleteDriveBackup(QString fileId);
    QCoro::Task<std::optional<QDateTime>> getLastBackupTime();
    QCoro::Task<> signOut();

    static constexpr std::chrono::seconds kSignInWait{300};

private:
    QCoro::Task<HttpHeaders> getAuthHeaders();
    QCoro::Task<std::optional<QString>> getOrCreateBackupFolder(HttpHeaders headers);
    QCoro::Task<std::optional<QString>> uploadResumable(const HttpHeaders& headers, const QByteArray& metadata, const QByteArray& document);
    QCoro::Task<QString> uploadMultipart(const HttpHeaders& headers, const QByteArray& metadata, const QByteArray& document);
    QUrl apiUrl(const QString& path) const;
    QUrl tokenUrl() const;
    QUrl fileUrl(const QString& fileId) const;

    AppContext& m_context;
    GoogleDriveSettings m_settings;
    GoogleHttp* m_http;
    std::optional<DesktopGoogleSignInAccount> m_account;
};

} // namespace tv
