#include "connectivity_service.h"

#include "core/app_context.h"
#include "core/platform/connectivity_plugin.h"
#include "core/platform/plugin_registry.h"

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
    m_online = plugin->isOnline();
    if (!m_watching) {
        m_watching = true;
        connect(plugin, &ConnectivityPlugin::onlineChanged, this, [this](bool online) {
            if (online == m_online)
                return;
            m_online = online;
            emit onlineChanged(online);
        });
    }
    co_return;
}

} // namespace tv
