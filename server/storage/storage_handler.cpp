#include "storage_handler.h"

#include "http/api_error.h"
#include "pg/pg_connection.h"
#include "rest/rest_handler.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>

#include <cstdio>

namespace tvb {

namespace {
const QString kBucket = QStringLiteral("attachments");
const QSet<QString> kBusinessFolders{"retail_sync", "categories", "product_images", "business_logos", "staff_accounts",
                                     "staff_attendance", "salary_slips"};
const QSet<QString> kPublicFolders{"tv_media", "transactions"};
const QString kMirrorFolder = QStringLiteral("retail_sync");
const QString kMediaFolder = QStringLiteral("tv_media");
// Each account's notification state document: "notification_state/<the account's id>.json",
// read and written by that account alone, whoever asks first.
const QString kNotificationStateFolder = QStringLiteral("notification_state");
// The mirror documents that hold the shop's own settings (the counter's, the printer studio's and
// the labels'): kept on pages a cashier's counter never opens, as their tables are.
const QSet<QString> kSettingsDocuments{"pos_settings.json", "printer_studio_settings.json", "barcode_settings.json"};
// What the usual file systems hold in one name, and a bound on the whole path well inside theirs.
constexpr qsizetype kMaxSegmentBytes = 255;
constexpr qsizetype kMaxPathBytes = 1024;
// Files of deleted businesses let go of per upload, at most.
constexpr int kPurgeBatch = 500;

[[noreturn]] void notFound()
{
    throw ApiError(404, "not_found", QStringLiteral("Object not found"));
}

[[noreturn]] void invalidPath(const QString& why)
{
    throw ApiError(400, "invalid_key", why);
}

QString folderOf(const QString& name)
{
    return name.section(QLatin1Char('/'), 0, 0);
}

// "<folder>/<business id>[.json]/..." names its business in the second segment.
QString businessOf(const QString& name)
{
    QString second = name.section(QLatin1Char('/'), 1, 1);
    const int dot = second.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? second.left(dot) : second;
}

[[noreturn]] void refused()
{
    throw ApiError(403, "unauthorized", QStringLiteral("new row violates row-level security policy"));
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeIecFormat);
}
} // namespace

QString StorageHandler::checkedPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        invalidPath(QStringLiteral("Invalid object path"));
    if (path.toUtf8().size() > kMaxPathBytes)
        invalidPath(QStringLiteral("The object path is longer than %1 bytes").arg(kMaxPathBytes));
    for (const QString& seg : path.split(QLatin1Char('/'))) {
        if (seg.isEmpty() || seg == QLatin1String(".") || seg == QLatin1String(".."))
            invalidPath(QStringLiteral("Invalid object path"));
        if (seg.toUtf8().size() > kMaxSegmentBytes)
            invalidPath(QStringLiteral("A segment of the object path is longer than %1 bytes").arg(kMaxSegmentBytes));
    }
    return path;
}

QByteArray StorageHandler::publicType(const QByteArray& storedType)
{
    static const QRegularExpression image(QStringLiteral("^image/[a-z0-9][a-z0-9.+-]*$"));
    const QByteArray type = storedType.split(';').first().trimmed().toLower();
    // SVG is an image that can carry script.
    const bool safeImage = image.match(QString::fromLatin1(type)).hasMatch() && !type.contains("svg") && !type.contains("xml");
    return safeImage || type == "application/pdf" ? type : QByteArray("application/octet-stream");
}

QString StorageHandler::filePath(const QString& name) const
{
    return m_root + QLatin1Char('/') + kBucket + QLatin1Char('/') + name;
}

void StorageHandler::requireAccess(const Request& r, const QString& name, Access access)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "unauthorized", QStringLiteral("A signed-in session is required"));
    const bool write = access != Access::read;
    const QString folder = folderOf(name);
    if (kBusinessFolders.contains(folder)) {
        const bool allowed = asCaller(m_db, r.caller, [&] {
            return m_db.scalar("SELECT public.tv_has_business_access($1)", {businessOf(name).toUtf8()}) == QByteArray("t");
        });
        if (!allowed)
            refused();
    } else if (folder == kNotificationStateFolder) {
        if (name != kNotificationStateFolder + QLatin1Char('/') + r.caller.uid() + QStringLiteral(".json"))
            refused();
    } else {
        // Elsewhere an object belongs to whoever stored it first.
        const auto owner = m_db.scalar("SELECT owner::text FROM storage.objects WHERE bucket = $1 AND name = $2", {kBucket.toUtf8(), name.toUtf8()});
        if (owner && *owner != r.caller.uid().toUtf8() && (write || !kPublicFolders.contains(folder)))
            refused();
    }
    if (!write)
        return;
    // The owner's own sessions pass; a device's row decides, so a paused one writes nothing.
    const char* op = access == Access::add ? "add" : access == Access::edit ? "edit" : "delete";
    const bool deviceMay = asCaller(m_db, r.caller, [&] { return m_db.scalar("SELECT public.tv_device_may($1)", {QByteArray(op)}) == QByteArray("t"); });
    if (!deviceMay)
        refused();
    if (folder == kMirrorFolder && kSettingsDocuments.contains(name.section(QLatin1Char('/'), -1))) {
        const bool cashier =
            asCaller(m_db, r.caller, [&] { return m_db.scalar("SELECT public.tv_is_cashier_device()") == QByteArray("t"); });
        if (cashier)
            refused();
    }
}

Response StorageHandler::handle(const Request& r, const QString& rest)
{
    // rest: "<bucket>/<path>" or "public/<bucket>/<path>"
    const bool publicRead = rest.startsWith(QLatin1String("public/"));
    const QString tail = publicRead ? rest.mid(7) : rest;
    const QString bucket = tail.section(QLatin1Char('/'), 0, 0);
    if (bucket != kBucket)
        throw ApiError(404, "not_found", QStringLiteral("Bucket not found"));
    const QString name = checkedPath(tail.section(QLatin1Char('/'), 1));
    if (publicRead) {
        if (r.method != "GET")
            throw ApiError(405, "method_not_allowed", QStringLiteral("Public objects are read only"));
        if (!kPublicFolders.contains(folderOf(name)))
            notFound();
        return download(r, name, true);
    }
    if (r.method == "POST")
        return upload(r, name, r.header("x-upsert") == "true");
    if (r.method == "PUT")
        return upload(r, name, true);
    if (r.method == "GET")
        return download(r, name, false);
    if (r.method == "DELETE")
        return remove(r, name);
    throw ApiError(405, "method_not_allowed", QStringLiteral("Unsupported method"));
}

Response StorageHandler::upload(const Request& r, const QString& name, bool replace)
{
    // Objects live inside the app's folders: a name of one segment, or one of the folders
    // themselves, would stand where everybody's files go and block them.
    // (Media go one folder deeper: "tv_media/<kind>/<file>".)
    const int depth = int(name.count(QLatin1Char('/')));
    if (depth < 1 || (folderOf(name) == kMediaFolder && depth < 2))
        invalidPath(QStringLiteral("An object needs a name inside a folder"));
    // A business's mirror documents each hold a whole list that every added record rewrites, so
    // replacing one takes the add level; any other object replaced is an edit.
    const bool replacesObject = QFileInfo(filePath(name)).isFile() && folderOf(name) != kMirrorFolder;
    requireAccess(r, name, replacesObject ? Access::edit : Access::add);
    if (r.body.size() > m_limits.perUpload)
        throw ApiError(413, "EntityTooLarge", QStringLiteral("The object exceeded the maximum allowed size (%1)").arg(sizeText(m_limits.perUpload)));
    const QString path = filePath(name);
    const QFileInfo existing(path);
    if (existing.isDir())
        invalidPath(QStringLiteral("The object path names a folder of other objects"));
    if (!replace && existing.exists())
        throw ApiError(409, "Duplicate", QStringLiteral("The resource already exists"));
    // Bytes of deleted businesses are let go before new ones are taken.
    purgeDeleted();

    const QByteArray bucket = kBucket.toUtf8();
    const QByteArray key = name.toUtf8();
    PgTransaction tx(m_db);
    // Bytes count against the object's owner, whoever stored it first; uploads of one account
    // take turns so that together they cannot pass its quota.
    const auto storedOwner = m_db.scalar("SELECT owner::text FROM storage.objects WHERE bucket = $1 AND name = $2 FOR UPDATE", {bucket, key});
    const QByteArray owner = storedOwner && !storedOwner->isEmpty() ? *storedOwner : r.caller.uid().toUtf8();
    m_db.exec("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {owner});
    const qint64 used = m_db.scalar("SELECT coalesce(sum(size), 0) FROM storage.objects WHERE owner = $1::uuid AND NOT (bucket = $2 AND name = $3)",
                                    {owner, bucket, key})
                            .value_or("0")
                            .toLongLong();
    if (used + r.body.size() > m_limits.quotaPerAccount)
        throw ApiError(413, "QuotaExceeded", QStringLiteral("The account's storage of %1 is full").arg(sizeText(m_limits.quotaPerAccount)));

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        invalidPath(QStringLiteral("The object path runs through another object"));
    // The bytes go to a temporary file beside the object's; it takes the object's name only once
    // the row is written, so a refused row leaves no file behind and an earlier object stays whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size())
        throw ApiError(500, "storage_error", QStringLiteral("The object could not be stored"));
    const QByteArray type = r.header("Content-Type").isEmpty() ? QByteArray("application/octet-stream") : r.header("Content-Type");
    const PgParam business = kBusinessFolders.contains(folderOf(name)) ? PgParam(businessOf(name).toUtf8()) : PgParam();
    m_db.exec("INSERT INTO storage.objects (bucket, name, content_type, cache_control, size, owner, business_id) "
              "VALUES ($1, $2, $3, $4, $5, $6::uuid, $7) "
              "ON CONFLICT (bucket, name) DO UPDATE SET content_type = EXCLUDED.content_type, cache_control = EXCLUDED.cache_control, "
              "size = EXCLUDED.size, business_id = EXCLUDED.business_id, updated_at = now()",
              {bucket, key, type, r.header("Cache-Control"), QByteArray::number(r.body.size()), r.caller.uid().toUtf8(), business});
    if (!f.commit())
        throw ApiError(500, "storage_error", QStringLiteral("The object could not be stored"));
    try {
        tx.commit();
    } catch (...) {
        // No row counts the file: it goes, as any refused upload's does.
        if (!existing.exists())
            QFile::remove(path);
        throw;
    }
    return Response::json({{"Key", kBucket + QLatin1Char('/') + name}});
}

Response StorageHandler::download(const Request& r, const QString& name, bool publicRead)
{
    if (!publicRead)
        requireAccess(r, name, Access::read);
    const QString path = filePath(name);
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        notFound();
    const QByteArray stored = m_db.scalar("SELECT content_type FROM storage.objects WHERE bucket = $1 AND name = $2", {kBucket.toUtf8(), name.toUtf8()})
                                  .value_or("application/octet-stream");
    return {200, f.readAll(), publicRead ? publicType(stored) : stored, {{"X-Content-Type-Options", "nosniff"}}};
}

Response StorageHandler::remove(const Request& r, const QString& name)
{
    requireAccess(r, name, Access::remove);
    const QString path = filePath(name);
    // A folder is no object: nothing under it goes.
    const bool isFile = QFileInfo(path).isFile();
    if (isFile && !QFile::remove(path))
        throw ApiError(500, "storage_error", QStringLiteral("The object could not be removed"));
    const int rows = m_db.exec("DELETE FROM storage.objects WHERE bucket = $1 AND name = $2", {kBucket.toUtf8(), name.toUtf8()}).affected();
    if (!isFile && rows == 0)
        notFound();
    return Response::json({{"message", "Successfully deleted"}});
}

void StorageHandler::purgeDeleted()
{
    const PgResult queued = m_db.exec("SELECT name FROM storage.purge WHERE bucket = $1 LIMIT " + QByteArray::number(kPurgeBatch),
                                      {kBucket.toUtf8()});
    if (queued.rows() == 0)
        return;
    QJsonArray done;
    for (int i = 0; i < queued.rows(); ++i) {
        const QString name = queued.text(i, 0);
        if (removeLeftFile(name))
            done.append(name);
        else
            std::fprintf(stderr, "storage: the file of a deleted object could not be removed: %s\n", qPrintable(name));
    }
    m_db.exec("DELETE FROM storage.purge p USING json_array_elements_text($2::json) AS n(name) WHERE p.bucket = $1 AND p.name = n.name",
              {kBucket.toUtf8(), QJsonDocument(done).toJson(QJsonDocument::Compact)});
}

bool StorageHandler::removeLeftFile(const QString& name) const
{
    try {
        checkedPath(name);
    } catch (const ApiError&) {
        return true; // no object is stored under such a name
    }
    const QString path = filePath(name);
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        return false;
    // Folders left empty go too, up to the bucket's own.
    const QString bucketRoot = m_root + QLatin1Char('/') + kBucket;
    for (QDir dir = QFileInfo(path).absoluteDir(); dir.absolutePath().startsWith(bucketRoot + QLatin1Char('/')) && dir.isEmpty();) {
        const QString leaf = dir.dirName();
        if (!dir.cdUp() || !dir.rmdir(leaf))
            break;
    }
    return true;
}

} // namespace tvb
