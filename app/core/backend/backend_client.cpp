#include "backend_client.h"

#include "core/app_context.h"

#include <QtCore/QUrl>
#include <stdexcept>

namespace tv {

BackendClient& BackendClient::instance()
{
    return AppContext::current().service<BackendClient>();
}

QCoro::Task<> BackendClient::initialize(BuildSettings settings)
{
    if (settings.hasBackend()) {
        const QUrl url(settings.backendUrl, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            throw std::invalid_argument(("invalid backend URL: " + settings.backendUrl).toStdString());
    }
    m_settings = std::move(settings);
    co_return;
}

} // namespace tv
