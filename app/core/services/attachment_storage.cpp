/*
 * Moves attachments between users' entries and object storage, where an address is either a public
 * URL or a data URI holding the bytes. Uploading has two routes: uploadAttachment reads a file and
 * sends it unchanged, while uploadAttachmentBytes runs prepareBytes, then uploadPrepared, and
 * turns a failed outcome into a data URI. Deleting and reading recover the object path from a
 * storage address and go on only if media_paths::isOwn accepts it. No state is kept between calls;
 * a fresh id in each object name keeps uploads apart.
 */
#include "attachment_storage.h"

#include "core/utils/file_names.h"

#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/services/entity_media_service.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace tv {

namespace {

const QString kFileCache = QStringLiteral("3600");
const QString kJpeg = QStringLiteral("image/jpeg");

QString extensionOf(const QString& name)
{
    // "photo.JPG" gives "jpg"; a name without a dot, or ending in one, gives an empty text.
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isPictureExtension(const QString& extension)
{
    static const QStringList pictures{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
                                      QStringLiteral("heic")};
    return pictures.contains(extension);
}


} // namespace

QString AttachmentStorage::mediaType(const QString& extension)
{
    if (extension == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    if (extension == QLatin1String("jpg"))
        return kJpeg;
    return QStringLiteral("image/") + extension;
}

QString AttachmentStorage::sanitizedBaseName(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(u'.');
    return safeFileNamePart(dot < 0 ? fileName : fileName.left(dot));
}

QCoro::Task<AttachmentStorage::Upload> AttachmentStorage::uploadAttachment(QString filePath)
{
    // Taken before the first co_await, so the whole call stays with the backend it started on.
    auto& storage = BackendClient::instance().storage();
    Upload result;
    const QString extension = extensionOf(filePath);
    const QFileInfo info(filePath);
    // Checked from the file's size before reading, so a PDF over the limit never fills memory. One
    // of exactly kPdfByteLimit bytes passes; other types have no limit here.
    if (extension == QLatin1String("pdf") && info.size() > kPdfByteLimit) {
        result.error = kPdfTooLarge;
        co_return result;
    }
    QFile file(filePath);
    // Both url and error stay empty on this path; the reason goes to the notice log alone.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        notice(QStringLiteral("Storage Upload Error: "), QStringLiteral("cannot read ") + filePath);
        co_return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // The extension becomes part of an object name, so only its safe characters are kept.
    const QString safeExtension = sanitizedBaseName(extension + QStringLiteral(".x"));
    const QString path = QStringLiteral("transactions/") + newUuid() + u'.' + safeExtension;
    const QString type = mediaType(extension);
    const auto uploaded = co_await storage.upload(media_paths::kBucket, path, bytes, type, true, kFileCache);
    if (uploaded.ok()) {
        result.url = storage.publicUrl(media_paths::kBucket, path);
    } else {
        notice(QStringLiteral("Storage upload failed, using the data URI: "), uploaded.errorText());
        // A failed upload still yields a url, and error stays empty: that field is only for a
        // refused file.
        result.url = media_paths::dataUri(type, bytes);
    }
    co_return result;
}

AttachmentStorage::PreparedBytes AttachmentStorage::prepareBytes(const QString& fileName, const QByteArray& bytes)
{
    // A name without a dot counts as "png", so its bytes go through the compression below as well.
    QString extension = fileName.contains(u'.') ? extensionOf(fileName) : QStringLiteral("png");
    const bool picture = isPictureExtension(extension);
    PreparedBytes prepared;
    prepared.payload = bytes;
    if (picture) {
        // Without a compressed result the original bytes and extension stay as they are.
        if (auto compressed = EntityMediaService::compressForCloud(bytes)) {
            prepared.payload = *compressed;
            extension = QStringLiteral("jpg");
        }
    }
    // sanitizedBaseName cuts the last dot part, so the added ".x" is what goes: "jpg.x" comes back
    // as "jpg".
    const QString safeExtension = sanitizedBaseName(extension + QStringLiteral(".x"));
    // "bill 1.png", once compressed, becomes "tv_media/attachments/", the new id, then
    // "_bill_1.jpg".
    prepared.path = QStringLiteral("tv_media/attachments/") + newUuid() + u'_' + sanitizedBaseName(fileName) + u'.' + safeExtension;
    prepared.type = picture ? kJpeg : QString();
    return prepared;
}

namespace {

// A 4xx answer stays the same however often it is asked again; an expired session (401) is
// renewed by the client, and a timeout or a rate limit passes.
bool refusedForGood(const BackendError& e)
{
    // So 403 and 413 answer true, while 429, 503 and a network failure answer false.
    return !e.isNetwork && e.httpStatus >= 400 && e.httpStatus < 500 && e.httpStatus != 401 && e.httpStatus != 408 && e.httpStatus != 429;
}

} // namespace

QCoro::Task<AttachmentStorage::BytesUpload> AttachmentStorage::uploadPrepared(PreparedBytes prepared)
{
    auto& storage = BackendClient::instance().storage();
    const auto uploaded = co_await storage.upload(media_paths::kBucket, prepared.path, prepared.payload, prepared.type, true, media_paths::kCacheForAYear);
    BytesUpload result;
    if (uploaded.ok()) {
        result.outcome = Sent::uploaded;
        result.url = storage.publicUrl(media_paths::kBucket, prepared.path);
    } else {
        // The error is read only here, where the upload is known to have failed.
        result.outcome = refusedForGood(*uploaded.error) ? Sent::refused : Sent::unreachable;
        result.error = uploaded.errorText();
    }
    co_return result;
}

QCoro::Task<QString> AttachmentStorage::uploadAttachmentBytes(QString fileName, QByteArray bytes)
{
    PreparedBytes prepared = prepareBytes(fileName, bytes);
    // Taken from the finished path, not from fileName, because compression may have turned "png"
    // into "jpg" and the fallback's media type must fit the payload.
    const QString extension = prepared.path.section(u'.', -1);
    // Kept before prepared is moved away; the fallback below needs these bytes. QByteArray shares
    // its data, so the copy is cheap.
    const QByteArray payload = prepared.payload;
    QCoro::Task<BytesUpload> uploading = uploadPrepared(std::move(prepared));
    const BytesUpload uploaded = co_await uploading;
    if (uploaded.outcome == Sent::uploaded)
        co_return uploaded.url;
    notice(QStringLiteral("Upload bytes cloud error, using compressed fallback: "), uploaded.error);
    // A refusal and an unreachable backend end alike here; a caller that must tell them apart uses
    // uploadPrepared itself.
    co_return media_paths::dataUri(mediaType(extension), payload);
}

QCoro::Task<> AttachmentStorage::deleteAttachment(QString url)
{
    auto& storage = BackendClient::instance().storage();
    const QString text = url.trimmed();
    // A data URI lives in the entry's own text, so there is no object to remove.
    if (text.isEmpty() || text.startsWith(QLatin1String("data:")))
        co_return;
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty())
        co_return;
    // Kept percent-encoded until the path is cut out, so an encoded slash inside a name is not
    // taken for a folder separator.
    const QString encodedPath = address.path(QUrl::FullyEncoded);
    const int at = encodedPath.indexOf(QLatin1String("/attachments/"));
    // The first marker counts: "/public/attachments/tv_media/attachments/x.jpg" gives
    // "tv_media/attachments/x.jpg". Without a marker only the last segment is left.
    const QString raw = at >= 0 ? encodedPath.mid(at + int(qstrlen("/attachments/"))) : encodedPath.section(u'/', -1);
    const QString path = QUrl::fromPercentEncoding(raw.toUtf8());
    if (path.isEmpty())
        co_return;
    // Only this application's own objects are ever removed: a crafted address must not reach
    // another folder of the bucket.
    if (!media_paths::isOwn(path)) {
        notice(QStringLiteral("Storage Delete Error: "), QStringLiteral("refused path ") + path);
        co_return;
    }
    const auto removed = co_await storage.remove(media_paths::kBucket, path);
    if (removed.ok())
        debugLine(QStringLiteral("Storage: Successfully deleted attachment: ") + path);
    else
        notice(QStringLiteral("Storage Delete Error: "), removed.errorText());
}

QCoro::Task<std::optional<QByteArray>> AttachmentStorage::readAttachment(QString url)
{
    auto& client = BackendClient::instance();
    const QString text = url.trimmed();
    if (text.startsWith(QLatin1String("data:")))
        co_return media_paths::decodeDataUri(text);
    const auto path = media_paths::fromBackendUrl(text, client.baseUrl());
    // An address outside our backend, or a path that is not our own, ends here before any request
    // is made.
    if (!path || !media_paths::isOwn(*path))
        co_return std::nullopt;
    const QString objectPath = *path;
    const auto downloaded = co_await client.storage().download(media_paths::kBucket, objectPath);
    // A failed download looks the same to the caller as a foreign address: no bytes and no notice.
    if (!downloaded.ok() || !downloaded.value)
        co_return std::nullopt;
    std::optional<QByteArray> bytes = *downloaded.value;
    co_return bytes;
}

} // namespace tv
