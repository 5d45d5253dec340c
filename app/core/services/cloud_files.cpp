#include "cloud_files.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/offline/connectivity_service.h"

namespace tv {

namespace {

// Always the storage of the context the files belong to, whichever context is current.
class BackendFilesTransport final : public CloudFiles::Transport {
public:
    explicit BackendFilesTransport(AppContext& context) : m_context(context) {}

    // Without a backend to talk to there is no cloud, whatever the network says.
    // Storage answers a signed-in session only: without one, a file would be asked for in vain.
    bool isOnline() const override
    {
        auto& client = m_context.service<BackendClient>();
        return client.isConfigured() && client.auth().isSignedIn() && m_context.service<ConnectivityService>().isOnline();
    }

    QCoro::Task<BackendResult<QByteArray>> download(QString path) override
    {
        co_return co_await m_context.service<BackendClient>().storage().download(CloudFiles::kBucket, path);
    }

    QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray data, QString contentType) override
    {
        co_return co_await m_context.service<BackendClient>().storage().upload(CloudFiles::kBucket, path, data, contentType, true,
                                                                              CloudFiles::kCacheControl);
    }

private:
    AppContext& m_context;
};

} // namespace

CloudFiles& CloudFiles::instance()
{
    return AppContext::current().service<CloudFiles>();
}

CloudFiles::CloudFiles(AppContext& context) : m_transport(std::make_unique<BackendFilesTransport>(context)) {}

CloudFiles::~CloudFiles() = default;

bool CloudFiles::isOnline() const
{
    return m_transport->isOnline();
}

QCoro::Task<BackendResult<QByteArray>> CloudFiles::download(QString path)
{
    co_return co_await m_transport->download(path);
}

QCoro::Task<BackendResult<QString>> CloudFiles::upload(QString path, QByteArray data, QString contentType)
{
    co_return co_await m_transport->upload(path, data, contentType);
}

void CloudFiles::setTransport(std::unique_ptr<Transport> transport)
{
    m_transport = std::move(transport);
}

} // namespace tv
