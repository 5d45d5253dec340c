#include "storage_handler.h"

#include "http/api_error.h"
#include "pg/pg_connection.h"
#include "rest/rest_handler.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>

namespace tvb {

namespace {
const QString kBucket = QStringLiteral("attachments");
const QSet<QString> kBusinessFolders{"retail_sync", "categories", "product_images", "business_logos", "staff_accounts",
                                     "staff_attendance", "salary_slips"};
const QSet<QString> kPublicFolders{"tv_media", "transactions"};

[[noreturn]] void notFound()
{
    throw ApiError(404, "not_found", QStringLiteral("Object not found"));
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
} // namespace

QString StorageHandler::checkedPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        throw ApiError(400, "invalid_key", QStringLiteral("Invalid object path"));
    for (const QString& seg : path.split(QLatin1Char('/')))
        if (seg.isEmpty() || seg == QLatin1String(".") || seg == QLatin1String(".."))
            throw ApiError(400, "invalid_key", QStringLiteral("Invalid object path"));
    return path;
}

QString StorageHandler::filePath(const QString& name) const
{
    return m_root + QLatin1Char('/') + kBucket + QLatin1Char('/') + name;
}

void StorageHandler::requireAccess(const Request& r, const QString& name, bool write)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "unauthorized", QStringLiteral("A signed-in session is required"));
    const QString folder = folderOf(name);
    if (kBusinessFolders.contains(folder)) {
        const bool allowed = asCaller(m_db, r.caller, [&] {
            return m_db.scalar("SELECT public.tv_has_business_access($1)", {businessOf(name).toUtf8()}) == QByteArray("t");
        });
        if (!allowed)
            throw ApiError(403, "unauthorized", QStringLiteral("new row violates row-level security policy"));
        return;
    }
    // Elsewhere an object belongs to whoever stored it first.
    const auto owner = m_db.scalar("SELECT owner::text FROM storage.objects WHERE bucket = $1 AND name = $2", {kBucket.toUtf8(), name.toUtf8()});
    if (owner && *owner != r.caller.uid().toUtf8() && (write || !kPublicFolders.contains(folder)))
        throw ApiError(403, "unauthorized", QStringLiteral("new row violates row-level security policy"));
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
    requireAccess(r, name, true);
    const QString path = filePath(name);
    if (!replace && QFile::exists(path))
        throw ApiError(409, "Duplicate", QStringLiteral("The resource already exists"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size() || !f.commit())
        throw ApiError(500, "storage_error", QStringLiteral("The object could not be stored"));
    const QByteArray type = r.header("Content-Type").isEmpty() ? QByteArray("application/octet-stream") : r.header("Content-Type");
    m_db.exec("INSERT INTO storage.objects (bucket, name, content_type, cache_control, size, owner) VALUES ($1, $2, $3, $4, $5, $6::uuid) "
              "ON CONFLICT (bucket, name) DO UPDATE SET content_type = EXCLUDED.content_type, cache_control = EXCLUDED.cache_control, "
              "size = EXCLUDED.size, updated_at = now()",
              {kBucket.toUtf8(), name.toUtf8(), type, r.header("Cache-Control"), QByteArray::number(r.body.size()), r.caller.uid().toUtf8()});
    return Response::json({{"Key", kBucket + QLatin1Char('/') + name}});
}

Response StorageHandler::download(const Request& r, const QString& name, bool publicRead)
{
    if (!publicRead)
        requireAccess(r, name, false);
    QFile f(filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        notFound();
    const auto type = m_db.scalar("SELECT content_type FROM storage.objects WHERE bucket = $1 AND name = $2", {kBucket.toUtf8(), name.toUtf8()});
    return {200, f.readAll(), type.value_or("application/octet-stream"), {}};
}

Response StorageHandler::remove(const Request& r, const QString& name)
{
    requireAccess(r, name, true);
    if (!QFile::exists(filePath(name)))
        notFound();
    QFile::remove(filePath(name));
    m_db.exec("DELETE FROM storage.objects WHERE bucket = $1 AND name = $2", {kBucket.toUtf8(), name.toUtf8()});
    return Response::json({{"message", "Successfully deleted"}});
}

} // namespace tvb
