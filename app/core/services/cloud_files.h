#pragma once
// The small per-business JSON files that stores without a table of their own keep in the
// backend's "attachments" bucket, so the devices of a business share them.
#include "core/backend/backend_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace tv {

class AppContext;

class CloudFiles {
public:
    // How the files reach the backend: its object storage and the online flag. The backend client
    // by default; tests put a fake in its place.
    class Transport {
    public:
        virtual ~Transport() = default;
        virtual bool isOnline() const = 0;
        virtual QCoro::Task<BackendResult<QByteArray>> download(QString path) = 0;
        // An empty content type leaves the choice to the storage.
        virtual QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray data, QString contentType) = 0;
    };

    static CloudFiles& instance();
    explicit CloudFiles(AppContext& context);
    ~CloudFiles();

    static inline const QString kBucket = QStringLiteral("attachments");
    static inline const QString kCacheControl = QStringLiteral("300");

    bool isOnline() const;
    QCoro::Task<BackendResult<QByteArray>> download(QString path);
    // Replaces the stored file (upsert).
    QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray data, QString contentType = {});

    // Replaces the backend transport (tests). The files own it.
    void setTransport(std::unique_ptr<Transport> transport);

private:
    std::unique_ptr<Transport> m_transport;
};

} // namespace tv
