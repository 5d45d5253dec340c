#include "connectivity_service.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/platform/connectivity_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <stdexcept>

namespace tv {

ConnectivityService& ConnectivityService::instance()
{
    return AppContext::current().service<ConnectivityService>();
}

QCoro::Task<> ConnectivityService::initialize()
{
    auto* plugin = PluginRegistry::instance().get<ConnectivityPlugin>(plugin_names::connectivity);
    if (!plugin)
        throw std::runtime_error("no connectivity plugin is registered");
    co_await checkConnectivity();
    if (!m_watching) {
        m_watching = true;
        // Each report starts its own probe without waiting for the previous one; the newest
        // report decides.
        connect(plugin, &ConnectivityPlugin::onlineChanged, this, &ConnectivityService::onPlatformReport);
    }
}

bool ConnectivityService::meansOffline(const QString& errorText)
{
    static const QStringList kUnreached = {
        QStringLiteral("socketexception"),   QStringLiteral("handshakeexception"),
        QStringLiteral("timeout"),           QStringLiteral("network"),
        QStringLiteral("failed host lookup"), QStringLiteral("connection refused"),
        QStringLiteral("clientexception"),   QStringLiteral("authretryablefetch"),
        QStringLiteral("no internet"),
    };
    const QString lower = errorText.toLower();
    return std::any_of(kUnreached.begin(), kUnreached.end(), [&lower](const QString& w) { return lower.contains(w); });
}

QCoro::Task<> ConnectivityService::checkConnectivity()
{
    try {
        auto* plugin = PluginRegistry::instance().get<ConnectivityPlugin>(plugin_names::connectivity);
        if (!plugin)
            throw std::runtime_error("the connectivity plugin went away");
        if (plugin->isOnline())
            co_await verifyInternetAccess();
        else
            updateStatus(false);
    } catch (...) {
        notice(QStringLiteral("Connectivity check error: "), error_hooks::currentExceptionText());
        updateStatus(false);
    }
}

void ConnectivityService::onPlatformReport(bool networkUp)
{
    ++m_reports;
    if (networkUp)
        startDetached(verifyInternetAccess());
    else
        updateStatus(false);
}

QCoro::Task<> ConnectivityService::verifyInternetAccess()
{
    QPointer self(this);
    const quint64 report = m_reports;
    BackendClient& backend = m_context.service<BackendClient>();
    // Without a backend address the probe could only fail, which would hold every device
    // without a backend offline; the operating system's answer is all there is to go on.
    if (!backend.isConfigured()) {
        updateStatus(true);
        co_return;
    }
    QString failure;
    try {
        // The limit is kept here on the application clock; the request's own limit only makes
        // sure an abandoned probe does not linger.
        // The server's health page: no table, no session, nothing for the probe to refresh.
        BackendRequest probe;
        probe.path = QStringLiteral("/health");
        probe.timeout = kProbeLimit;
        probe.withSession = false;
        const auto answer = co_await withTimeout(backend.send(std::move(probe)), kProbeLimit);
        if (!answer)
            failure = QStringLiteral("probe timeout after %1 ms").arg(kProbeLimit.count());
        else if (!answer->ok())
            failure = answer->errorText();
    } catch (...) {
        failure = error_hooks::currentExceptionText();
    }
    if (!self || report != m_reports)
        co_return;
    // Any other failure came back from the backend itself, so it was reached.
    updateStatus(failure.isEmpty() || !meansOffline(failure));
}

void ConnectivityService::updateStatus(bool online)
{
    const bool wasOffline = !m_online;
    m_online = online;
    emit onlineChanged(online);
    if (wasOffline && online) {
        debugLine(QStringLiteral("📶 Back online — triggering sync..."));
        // A copy, so a callback that replaces itself does not pull the ground from under the call.
        if (const auto reconnected = m_onReconnected) {
            try {
                reconnected();
            } catch (...) {
                notice(QStringLiteral("Reconnect callback error: "), error_hooks::currentExceptionText());
            }
        }
        emit reconnected();
    }
    if (!online)
        debugLine(QStringLiteral("📵 Offline mode active"));
}

} // namespace tv

#include "moc_connectivity_service.cpp"
