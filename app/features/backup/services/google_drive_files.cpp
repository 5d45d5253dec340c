// The backup files in the user's Drive: the application's folder, upload, listing, download and removal.
#include "google_drive_backup_service.h"

#include "core/app_context.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "drive_sign_in_store.h"
#include "features/backup/models/backup_error.h"
#include "features/backup/models/backup_format.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {

namespace {

// Both the search and the create request use this name, so changing it leaves a folder made
// earlier unfound and starts a second one.
const QString kFolderName = QStringLiteral("Talvoro Backups");
const QString kFolderMime = QStringLiteral("application/vnd.google-apps.folder");

// Query members fully percent-encoded, so quotes, "=" and spaces of a Drive search stay inside their value.
QUrl withQuery(QUrl url, const QList<QPair<QString, QString>>& members)
{
    QString query;
    for (const auto& [name, value] : members) {
        if (!query.isEmpty())
            query += u'&';
        // For the member "q" with the value "name = 'a'" this adds q=name%20%3D%20%27a%27.
        query += QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    // The string is already encoded at this point, and strict mode takes it as it stands instead
    // of trying to repair it.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// Works on its own copy, so the caller can reuse the authorization headers for the next request.
// It appends and does not replace: with a name in both lists, the later value wins when
// GoogleHttp::send sets the headers.
HttpHeaders plus(HttpHeaders headers, const HttpHeaders& more)
{
    headers.append(more);
    return headers;
}

// A body that is not JSON, or whose top level is not an object, gives an empty object. The lookups
// that follow then yield empty strings or arrays instead of throwing.
QJsonObject driveJson(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

void report(const BackupProgressFn& onProgress, const QString& stage)
{
    if (onProgress)
        onProgress({stage, 0, 0});
}

// The body is filled in last, so a "%1" inside the server's text is not taken for a placeholder.
// When no answer came the status is 0 and the text is the reason, as in "upload not accepted (0):
// no answer within 120 s".
QString failureText(const char* what, const HttpAnswer& answer)
{
    return QStringLiteral("%1 (%2): %3").arg(QLatin1String(what)).arg(answer.status).arg(answer.bodyText());
}

} // namespace

// The path brings its own leading slash, because GoogleDriveSettings::load strips trailing ones
// from the base. It may also hold a query, as the upload paths do, so base and path are parsed as
// one string.
QUrl GoogleDriveBackupService::apiUrl(const QString& path) const
{
    return QUrl(m_settings.apiBase + path);
}

QUrl GoogleDriveBackupService::tokenUrl() const
{
    return QUrl(m_settings.tokenBase + QStringLiteral("/token"));
}

QUrl GoogleDriveBackupService::fileUrl(const QString& fileId) const
{
    // A file id from Drive's answers goes into the path encoded: it can name one file, never another path.
    return QUrl(m_settings.apiBase + QStringLiteral("/drive/v3/files/") + QString::fromLatin1(QUrl::toPercentEncoding(fileId)),
                QUrl::StrictMode);
}

// Looks the folder up by name and type and creates it when the search gives none. Failures are
// logged and come back as nullopt, because a backup can still be uploaded without a folder. If
// several folders match, the first one listed is used.
QCoro::Task<std::optional<QString>> GoogleDriveBackupService::getOrCreateBackupFolder(HttpHeaders headers)
{
    try {
        const QUrl search = withQuery(apiUrl(QStringLiteral("/drive/v3/files")),
                                      {{QStringLiteral("q"), QStringLiteral("mimeType = '%1' and name = '%2' and trashed = false").arg(kFolderMime, kFolderName)},
                                       {QStringLiteral("fields"), QStringLiteral("files(id,name)")}});
        const HttpAnswer found = co_await m_http->send(GoogleHttp::Method::get, search, headers);
        if (found.status == 200) {
            const QJsonArray files = driveJson(found.body).value(QStringLiteral("files")).toArray();
            // On an empty list at(0) gives an undefined value, which turns into an empty id and
            // leads on to creating the folder. A search answered with another status than 200 ends
            // up there too.
            const QString id = files.at(0).toObject().value(QStringLiteral("id")).toString();
            if (!id.isEmpty())
                co_return id;
        }
        const QJsonObject folder{{QStringLiteral("name"), kFolderName}, {QStringLiteral("mimeType"), kFolderMime}};
        const QUrl files = apiUrl(QStringLiteral("/drive/v3/files"));
        const HttpHeaders jsonHeaders = plus(headers, {{"Content-Type", "application/json"}});
        const QByteArray body = QJsonDocument(folder).toJson(QJsonDocument::Compact);
        const HttpAnswer created = co_await m_http->send(GoogleHttp::Method::post, files, jsonHeaders, body);
        const QString id = driveJson(created.body).value(QStringLiteral("id")).toString();
        if (created.ok() && !id.isEmpty())
            co_return id;
        notice(QStringLiteral("Error creating/getting backup folder: "), failureText("folder not created", created));
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error creating/getting backup folder: "), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// Uploads in two requests: the first sends only the metadata and gets a session address in the
// Location header, the second puts the whole document there. A refusal at either step is logged
// and returned as nullopt, which tells uploadBackupToDrive to try uploadMultipart. The arguments
// are references, so the caller must keep them alive until the task has finished.
QCoro::Task<std::optional<QString>> GoogleDriveBackupService::uploadResumable(const HttpHeaders& headers, const QByteArray& metadata,
                                                                               const QByteArray& document)
{
    const QUrl resumable = apiUrl(QStringLiteral("/upload/drive/v3/files?uploadType=resumable"));
    // Content-Type describes the metadata sent now, X-Upload-Content-Type the document that
    // follows in the second request.
    const HttpHeaders startHeaders =
        plus(headers, {{"Content-Type", "application/json; charset=UTF-8"}, {"X-Upload-Content-Type", "application/json"}});
    const HttpAnswer start = co_await m_http->send(GoogleHttp::Method::post, resumable, startHeaders, metadata);
    QString why;
    if (!start.ok()) {
        why = failureText("session not started", start);
    } else if (start.location.isEmpty()) {
        why = QStringLiteral("no upload address in the answer");
    } else {
        // The document goes only to an address of the Drive service itself.
        const QUrl session = QUrl(QString::fromUtf8(start.location), QUrl::StrictMode);
        const QUrl api = apiUrl(QStringLiteral("/"));
        if (!session.isValid() || session.scheme() != api.scheme() || session.host() != api.host() || session.port() != api.port()) {
            why = QStringLiteral("the upload address is not on the Drive service");
        } else {
            // No Authorization header goes along: the session address itself stands for the upload
            // that the first request was authorized to start.
            const HttpHeaders putHeaders{{"Content-Type", "application/json"}};
            const HttpAnswer put = co_await m_http->send(GoogleHttp::Method::put, session, putHeaders, document);
            const QString id = driveJson(put.body).value(QStringLiteral("id")).toString();
            if (put.ok() && !id.isEmpty())
                co_return id;
            why = failureText("upload not accepted", put);
        }
    }
    notice(QStringLiteral("Resumable upload error, trying multipart fallback: "), why);
    co_return std::nullopt;
}

// Sends metadata and document in a single multipart/related request, the metadata part first as
// Drive expects. This is the last way to upload, so a refusal throws instead of returning nothing.
QCoro::Task<QString> GoogleDriveBackupService::uploadMultipart(const HttpHeaders& headers, const QByteArray& metadata, const QByteArray& document)
{
    const QByteArray boundary = "-------TalvoroBoundary" + QByteArray::number(Clock::instance().now().toMSecsSinceEpoch());
    QByteArray body;
    // With a 13-digit time the boundary lines and part headers take 206 bytes, so 256 spares the
    // large document a second allocation.
    body.reserve(document.size() + metadata.size() + 256);
    // A delimiter is "--" followed by the boundary, and the closing one has "--" after it as well.
    // The dashes the boundary itself starts with belong to it, so the header must name it with
    // them.
    body += "--" + boundary + "\r\n";
    body += "Content-Type: application/json; charset=UTF-8\r\n\r\n";
    body += metadata;
    body += "\r\n--" + boundary + "\r\n";
    body += "Content-Type: application/json\r\n\r\n";
    body += document;
    body += "\r\n--" + boundary + "--\r\n";
    const QUrl multipart = apiUrl(QStringLiteral("/upload/drive/v3/files?uploadType=multipart"));
    const HttpHeaders partHeaders = plus(headers, {{"Content-Type", "multipart/related; boundary=" + boundary}});
    const HttpAnswer sent = co_await m_http->send(GoogleHttp::Method::post, multipart, partHeaders, body);
    if (!sent.ok())
        throw BackupError(failureText("Google Drive upload failed", sent));
    co_return driveJson(sent.body).value(QStringLiteral("id")).toString();
}

// Builds the snapshot first, so a failure in the database work ends the backup before Drive is
// contacted. The context is checked again after each wait, before members or the context are used
// further.
QCoro::Task<DriveUploadResult> GoogleDriveBackupService::uploadBackupToDrive(BackupProgressFn onProgress)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const BackupSnapshot snapshot = co_await generateBackupPayload(onProgress);
    alive.check();
    // listDriveBackups searches for "talvoro_backup" in the name, so a backup is listed only if
    // the name made here contains that text.
    const QString name = backup_format::fileName(Clock::instance().now().toLocalTime());

    report(onProgress, QStringLiteral("Connecting to Google Drive..."));
    const HttpHeaders headers = co_await getAuthHeaders();
    alive.check();

    report(onProgress, QStringLiteral("Locating Talvoro folder..."));
    const std::optional<QString> folder = co_await getOrCreateBackupFolder(headers);
    alive.check();

    report(onProgress, QStringLiteral("Uploading backup to Google Drive..."));
    QJsonObject meta{{QStringLiteral("name"), name},
                     {QStringLiteral("mimeType"), QStringLiteral("application/json")},
                     {QStringLiteral("description"), QStringLiteral("Talvoro Full Backup (%1 records)").arg(snapshot.totalRecords)}};
    // Without a folder the "parents" member is left out, and Drive then puts the file in the root
    // of the user's My Drive.
    if (folder)
        meta.insert(QStringLiteral("parents"), QJsonArray{*folder});
    const QByteArray metadata = QJsonDocument(meta).toJson(QJsonDocument::Compact);

    std::optional<QString> fileId = co_await uploadResumable(headers, metadata, snapshot.json);
    alive.check();
    if (!fileId)
        fileId = co_await uploadMultipart(headers, metadata, snapshot.json);
    alive.check();

    // Reached only once one of the two uploads has returned an id without throwing, so a failed
    // backup leaves the recorded time as it was.
    DriveSignInStore(m_context).setLastBackupTime(Clock::instance().now().toLocalTime());
    report(onProgress, QStringLiteral("Backup completed successfully!"));
    co_return DriveUploadResult{true, *fileId, name, snapshot.totalRecords};
}

// Searches by file name and not by folder, so backups uploaded while no folder could be had are
// found too. One page of at most 20 files is read, the latest modified first.
QCoro::Task<QList<DriveBackupItem>> GoogleDriveBackupService::listDriveBackups()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const HttpHeaders headers = co_await getAuthHeaders();
    alive.check();
    const QUrl url = withQuery(apiUrl(QStringLiteral("/drive/v3/files")),
                               {{QStringLiteral("q"), QStringLiteral("name contains 'talvoro_backup' and trashed=false")},
                                {QStringLiteral("fields"), QStringLiteral("files(id,name,size,createdTime,modifiedTime)")},
                                {QStringLiteral("orderBy"), QStringLiteral("modifiedTime desc")},
                                {QStringLiteral("pageSize"), QStringLiteral("20")}});
    const HttpAnswer answer = co_await m_http->send(GoogleHttp::Method::get, url, headers);
    alive.check();
    if (answer.status != 200)
        throw BackupError(failureText("Failed to list backups", answer));
    // Read once, so all items of the list are built against the same moment.
    const QDateTime now = Clock::instance().now();
    QList<DriveBackupItem> items;
    for (const QJsonValue& f : driveJson(answer.body).value(QStringLiteral("files")).toArray())
        items.append(DriveBackupItem::fromJson(f.toObject(), now));
    co_return items;
}

// Downloads the whole file before the restore begins: a failed sign-in or download throws while
// the local database is still untouched.
QCoro::Task<RestoreOutcome> GoogleDriveBackupService::restoreBackupFromDrive(QString fileId, BackupProgressFn onProgress)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const HttpHeaders headers = co_await getAuthHeaders();
    alive.check();
    report(onProgress, QStringLiteral("Downloading backup from Google Drive..."));
    // With alt=media Drive answers with the file's content; without it the same address returns
    // the file's metadata.
    const QUrl media = withQuery(fileUrl(fileId), {{QStringLiteral("alt"), QStringLiteral("media")}});
    const HttpAnswer answer = co_await m_http->send(GoogleHttp::Method::get, media, headers);
    alive.check();
    if (answer.status != 200)
        throw BackupError(failureText("Failed to download backup", answer));
    co_return co_await restoreFromBackupBytes(answer.body, std::move(onProgress));
}

// A refusal or a missing answer gives false, for example status 404 or 0. A missing account throws
// from getAuthHeaders, even when the id is empty.
QCoro::Task<bool> GoogleDriveBackupService::deleteDriveBackup(QString fileId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const HttpHeaders headers = co_await getAuthHeaders();
    alive.check();
    // With an empty id the address would end at "/files/" and name no file, so no request is sent.
    if (fileId.isEmpty())
        co_return false;
    const HttpAnswer answer = co_await m_http->send(GoogleHttp::Method::remove, fileUrl(fileId), headers);
    // 204 is success without a body. Nothing of the service is used after this wait, so the
    // context needs no further check.
    co_return answer.status == 200 || answer.status == 204;
}

} // namespace tv
