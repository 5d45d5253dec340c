/*
 * Turns a bucket and an object path into storage requests and hands them to the client. Uploads,
 * downloads and removals go through objectRequest, which takes its path from objectPath; a path
 * that fails the checks there travels on as the request's refusal reason rather than as a URL.
 * publicUrl uses the same checks but only builds text and sends nothing.
 */
#include "backend_storage.h"

#include "backend_client.h"
#include "query_encoding.h"

#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

namespace tv {

using namespace std::chrono_literals;

namespace {
QString pathProblem(const QString& bucket, const QString& path)
{
    // Hyphens are allowed in bucket names but not in identifiers, so they count as underscores for
    // this check only: "shop-photos" passes as "shop_photos", "shop/photos" fails.
    if (!query_encoding::isIdentifier(QString(bucket).replace(u'-', u'_')))
        return QStringLiteral("invalid bucket name: ") + bucket;
    if (path.isEmpty())
        return QStringLiteral("empty storage path");
    // Two dots are refused anywhere, so "a..b.jpg" fails as well as "../x".
    if (path.contains(QLatin1String("..")) || path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(0)))
        return QStringLiteral("refused storage path: ") + QString(path).replace(QChar(0), u'?');
    // Catches "a//b" and a trailing slash as in "a/"; a leading one was refused above.
    if (path.split(u'/').contains(QString()))
        return QStringLiteral("storage path with an empty segment: ") + path;
    return {};
}
} // namespace

BackendResult<QString> BackendStorage::objectPath(const QString& bucket, const QString& path, bool isPublic)
{
    if (const QString why = pathProblem(bucket, path); !why.isEmpty())
        return BackendResult<QString>::failure(BackendError::local(why));
    QStringList segments;
    // Splitting comes before encoding so the slashes between segments survive: "a b/c#1.jpg"
    // becomes "a%20b/c%231.jpg". The bucket needs no encoding, as its check leaves only letters,
    // digits, underscores and hyphens.
    for (const QString& segment : path.split(u'/'))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    const QString prefix = isPublic ? QStringLiteral("/storage/v1/object/public/") : QStringLiteral("/storage/v1/object/");
    return BackendResult<QString>::success(prefix + bucket + u'/' + segments.join(u'/'));
}

BackendRequest BackendStorage::objectRequest(QByteArray method, const QString& bucket, const QString& path)
{
    BackendRequest r;
    r.method = std::move(method);
    const auto where = objectPath(bucket, path);
    if (where.ok())
        r.path = *where.value;
    else
        r.refused = where.error;
    return r;
}

BackendRequest BackendStorage::uploadRequest(const QString& bucket, const QString& path, const QByteArray& data,
                                             const QString& contentType, bool upsert, const QString& cacheControl)
{
    BackendRequest r = objectRequest("POST", bucket, path);
    r.body = data;
    r.timeout = 60s; // photos over a slow shop connection
    r.headers.append({QByteArray("x-upsert"), QByteArray(upsert ? "true" : "false")});
    r.headers.append({"Content-Type", contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : contentType.toUtf8()});
    if (!cacheControl.isEmpty())
        r.headers.append({"Cache-Control", cacheControl.toUtf8()});
    return r;
}

QCoro::Task<BackendResult<QString>> BackendStorage::upload(QString bucket, QString path, QByteArray data, QString contentType,
                                                           bool upsert, QString cacheControl)
{
    BackendRequest request = uploadRequest(bucket, path, data, contentType, upsert, cacheControl);
    const auto answer = co_await m_client.sendJson(std::move(request));
    if (!answer.ok())
        co_return BackendResult<QString>::failure(*answer.error);
    // Without a Key in the answer the key is put together from the arguments, with the path as
    // given rather than encoded. Taking them by value keeps them alive across the co_await.
    const QString key = answer.value->toObject().value(QLatin1String("Key")).toString();
    co_return BackendResult<QString>::success(key.isEmpty() ? bucket + u'/' + path : key);
}

QCoro::Task<BackendResult<QByteArray>> BackendStorage::download(QString bucket, QString path)
{
    BackendRequest r = objectRequest("GET", bucket, path);
    r.timeout = 60s;
    co_return co_await m_client.send(std::move(r));
}

QCoro::Task<BackendResult<QJsonValue>> BackendStorage::remove(QString bucket, QString path)
{
    BackendRequest request = objectRequest("DELETE", bucket, path);
    co_return co_await m_client.sendJson(std::move(request));
}

QString BackendStorage::publicUrl(const QString& bucket, const QString& path) const
{
    const auto where = objectPath(bucket, path, true);
    return where.ok() ? m_client.baseUrl() + *where.value : QString();
}

} // namespace tv
