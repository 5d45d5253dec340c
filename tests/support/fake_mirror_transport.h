/*
 * Plays the mirror's backend in memory: the transport reads and writes a FakeMirrorCloud that the
 * test owns, and records what was asked of it. The test sets its fields to make uploads fail or
 * downloads wait, and can call the stored handler to deliver a broadcast. The transport keeps only
 * a reference, so the cloud must outlive it.
 */
#pragma once
// The backend as the cloud mirror of the devices of a business meets it: objects by path, the
// calls made, and what went over the broadcast channel. Installed into a context's mirror.
#include "core/backend/backend_result.h"
#include "core/services/retail_cloud_mirror.h"
#include "support/test_app.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <algorithm>

namespace tv::test {

struct FakeMirrorCloud {
    QHash<QString, QByteArray> objects;
    QStringList calls; // "upload <path>" / "download <path>", in order
    bool online = true;
    bool failUploads = false;
    // Null lets downloads answer at once; a gate set here is not owned and must stay alive while
    // downloads wait on it.
    Gate* downloadGate = nullptr;
    QString subscribed;
    RetailCloudMirror::Transport::DomainHandler handler;
    QList<QJsonObject> sent;

    // Matches by prefix, so "upload a" counts "upload ab" too, and "upload " counts every upload.
    int count(const QString& prefix) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&](const QString& c) { return c.startsWith(prefix); }));
    }
};

class FakeMirrorTransport final : public RetailCloudMirror::Transport {
public:
    explicit FakeMirrorTransport(FakeMirrorCloud& cloud) : m_cloud(cloud) {}
    bool isOnline() const override { return m_cloud.online; }
    QCoro::Task<BackendResult<QByteArray>> download(QString path) override
    {
        // Recorded before the gate, so a test can see that a held download has begun.
        m_cloud.calls << "download " + path;
        if (m_cloud.downloadGate)
            co_await m_cloud.downloadGate->wait();
        // Looked up after the wait, so the answer reflects the objects as they are when the gate
        // opens.
        if (!m_cloud.objects.contains(path))
            co_return BackendResult<QByteArray>::failure(BackendError::fromResponse(404, "Object not found"));
        co_return BackendResult<QByteArray>::success(m_cloud.objects.value(path));
    }
    QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray document) override
    {
        // Recorded before the failure check, so failed attempts are counted as well.
        m_cloud.calls << "upload " + path;
        if (m_cloud.failUploads)
            co_return BackendResult<QString>::failure(BackendError::network("connection refused"));
        m_cloud.objects.insert(path, document);
        co_return BackendResult<QString>::success("attachments/" + path);
    }
    void subscribe(QString channel, DomainHandler onDomainUpdated) override
    {
        // One channel is remembered at a time; a second subscription replaces the first.
        m_cloud.subscribed = channel;
        m_cloud.handler = std::move(onDomainUpdated);
    }
    void unsubscribe(QString) override { m_cloud.subscribed.clear(); }
    bool send(QString, QJsonObject payload) override
    {
        m_cloud.sent << payload;
        return true;
    }

private:
    FakeMirrorCloud& m_cloud;
};

} // namespace tv::test
