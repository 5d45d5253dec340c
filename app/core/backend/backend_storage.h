#pragma once
// Files in the backend's buckets: upload, download, remove, and the public address of an object.
// Paths are checked and encoded segment by segment so no object name can leave its bucket.
#include "backend_request.h"
#include "backend_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonValue>

namespace tv {

class BackendClient;

class BackendStorage {
public:
    explicit BackendStorage(BackendClient& client) : m_client(client) {}

    // The stored object's key ("<bucket>/<path>").
    QCoro::Task<BackendResult<QString>> upload(QString bucket, QString path, QByteArray data, QString contentType,
                                               bool upsert = false, QString cacheControl = QStringLiteral("max-age=3600"));
    QCoro::Task<BackendResult<QByteArray>> download(QString bucket, QString path);
    QCoro::Task<BackendResult<QJsonValue>> remove(QString bucket, QString path);
    // "<base>/storage/v1/object/public/<bucket>/<path>"; empty for a refused path.
    QString publicUrl(const QString& bucket, const QString& path) const;

    // "/storage/v1/object/[public/]<bucket>/<encoded path>", or why the path is refused
    // (empty, "..", a leading "/", a backslash, a NUL, an empty segment, a bad bucket name).
    static BackendResult<QString> objectPath(const QString& bucket, const QString& path, bool isPublic = false);
    static BackendRequest uploadRequest(const QString& bucket, const QString& path, const QByteArray& data,
                                        const QString& contentType, bool upsert, const QString& cacheControl);

private:
    static BackendRequest objectRequest(QByteArray method, const QString& bucket, const QString& path);

    BackendClient& m_client;
};

} // namespace tv
