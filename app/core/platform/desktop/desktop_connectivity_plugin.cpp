#include "desktop_connectivity_plugin.h"

#include <QtNetwork/QNetworkInformation>

namespace tv {

namespace {
bool reachable(QNetworkInformation::Reachability r)
{
    return r != QNetworkInformation::Reachability::Disconnected;
}
} // namespace

DesktopConnectivityPlugin::DesktopConnectivityPlugin(QObject* parent) : ConnectivityPlugin(parent)
{
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance())
        return;
    auto* info = QNetworkInformation::instance();
    m_online = reachable(info->reachability());
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this](auto r) {
        const bool online = reachable(r);
        if (online == m_online)
            return;
        m_online = online;
        emit onlineChanged(online);
    });
}

} // namespace tv

#include "moc_desktop_connectivity_plugin.cpp"
