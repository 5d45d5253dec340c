#pragma once
// The backend's "attachments" bucket as the per-business JSON files meet it: objects by path and
// the uploads made, in order. Installed into a context's CloudFiles.
#include "core/app_context.h"
#include "core/services/cloud_files.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

namespace tv::test {

struct FakeBucket {
    QHash<QString, QByteArray> objects;
    QStringList uploads; // paths, in order
    QHash<QString, QString> contentTypes;
    bool online = true;
    bool failUploads = false;

    int uploadCount(const QString& path) const { return int(uploads.count(path)); }
    QJsonObject object(const QString& path) const { return QJsonDocument::fromJson(objects.value(path)).object(); }
};

class FakeCloudFilesTransport final : public CloudFiles::Transport {
public:
    explicit FakeCloudFilesTransport(FakeBucket& bucket) : m_bucket(bucket) {}
    bool isOnline() const override { return m_bucket.online; }
    QCoro::Task<BackendResult<QByteArray>> download(QString path) override
    {
        if (!m_bucket.online)
            co_return BackendResult<QByteArray>::failure(BackendError::network("offline"));
        if (!m_bucket.objects.contains(path))
            co_return BackendResult<QByteArray>::failure(BackendError::fromResponse(404, "Object not found"));
        co_return BackendResult<QByteArray>::success(m_bucket.objects.value(path));
    }
    QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray data, QString contentType) override
    {
        if (!m_bucket.online || m_bucket.failUploads)
            co_return BackendResult<QString>::failure(BackendError::network("connection refused"));
        m_bucket.uploads << path;
        m_bucket.objects.insert(path, data);
        m_bucket.contentTypes.insert(path, contentType);
        co_return BackendResult<QString>::success("attachments/" + path);
    }

private:
    FakeBucket& m_bucket;
};

inline void useFakeBucket(AppContext& context, FakeBucket& bucket)
{
    context.service<CloudFiles>().setTransport(std::make_unique<FakeCloudFilesTransport>(bucket));
}

// The per-test world of a store of per-business files: a fake clock and the fake bucket, kept
// across a restart of the application.
class CloudFileTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        useFakeBucket(context(), bucket);
    }
    void TearDown() override
    {
        AppTest::TearDown();
        Clock::setInstance(nullptr);
    }
    void restart()
    {
        restartApp();
        useFakeBucket(context(), bucket);
    }

    FakeClock clock;
    FakeBucket bucket;
};

} // namespace tv::test
