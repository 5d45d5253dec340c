#include "connectivity_service.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/platform/connectivity_plugin.h"
#include "core/platform/home_paths.h"
#include "core/platform/plugin_registry.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QPointer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <utility>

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
        watchShopServer();
    }
}

void ConnectivityService::watchShopServer()
{
    // Only a launcher that runs the shop server here makes its folder.
    const QString folder = QFileInfo(paths::shopServerRestartFile(m_context.home())).absolutePath();
    if (!QFileInfo(folder).isDir())
        return;
    m_shopServer = new QFileSystemWatcher({folder}, this);
    connect(m_shopServer, &QFileSystemWatcher::directoryChanged, this, &ConnectivityService::onShopServerFolder);
    onShopServerFolder();
}

bool ConnectivityService::shopServerNoteNamesOurs(bool* portTaken) const
{
    *portTaken = false;
    QFile note(paths::shopServerRestartFile(m_context.home()));
    if (!note.open(QIODevice::ReadOnly))
        return false;
    const pid_t launcher = pid_t(note.readLine().trimmed().toLongLong());
    const QString url = QString::fromUtf8(note.readLine().trimmed());
    // A note a killed launcher left says nothing; nor one about another server.
    const bool alive = launcher > 0 && (::kill(launcher, 0) == 0 || errno == EPERM);
    if (!alive || url.isEmpty() || url != m_context.service<BackendClient>().baseUrl())
        return false;
    *portTaken = note.readLine().trimmed() == paths::kShopServerPortTaken;
    return true;
}

void ConnectivityService::onShopServerFolder()
{
    bool portTaken = false;
    const bool restarting = shopServerNoteNamesOurs(&portTaken);
    if (restarting == m_shopServerRestarting) {
        if (restarting && portTaken != m_shopServerPortTaken) {
            // The window says why in other words.
            m_shopServerPortTaken = portTaken;
            updateStatus(false);
        }
        return;
    }
    m_shopServerRestarting = restarting;
    m_shopServerPortTaken = portTaken;
    // A probe still running answers for the server before this change.
    ++m_reports;
    if (restarting) {
        debugLine(QStringLiteral("The shop server on this PC is being started again"));
        updateStatus(false);
    } else {
        startDetached(verifyInternetAccess());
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
    m_probesAgain = 0;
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
    // A server that cannot be reached may be one the launcher is starting again.
    bool portTaken = false;
    m_shopServerRestarting = !failure.isEmpty() && shopServerNoteNamesOurs(&portTaken);
    m_shopServerPortTaken = m_shopServerRestarting && portTaken;
    // Any other failure came back from the backend itself, so it was reached.
    const bool reached = failure.isEmpty() || !meansOffline(failure);
    updateStatus(reached);
    if (reached)
        m_probesAgain = 0;
    else
        probeAgainLater();
}

void ConnectivityService::recheck()
{
    // A run of failed requests asks once.
    if (std::exchange(m_rechecking, true))
        return;
    startDetached([](QPointer<ConnectivityService> self) -> QCoro::Task<> {
        // Whatever the probe ends in, the next run of failures may ask again.
        const auto asked = qScopeGuard([self] {
            if (self)
                self->m_rechecking = false;
        });
        co_await self->verifyInternetAccess();
    }(QPointer(this)));
}

void ConnectivityService::probeAgainLater()
{
    auto* plugin = PluginRegistry::instance().get<ConnectivityPlugin>(plugin_names::connectivity);
    if (!plugin || !plugin->isOnline())
        return;
    const auto delay = kProbeAgain[std::min<int>(m_probesAgain, int(std::size(kProbeAgain)) - 1)];
    ++m_probesAgain;
    const quint64 report = m_reports;
    // A newer report, or a status decided meanwhile, makes this one moot.
    Clock::instance().schedule(delay, this, [this, report] {
        if (report == m_reports && !m_online)
            startDetached(verifyInternetAccess());
    });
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
