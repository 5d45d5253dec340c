/*
 * Keeps one process-wide map from plugin name to owned object, with a parallel list for
 * registration order; registering, replacing and clearing change both together so they hold the
 * same names.
 */
#include "plugin_registry.h"

namespace tv {

PluginRegistry& PluginRegistry::instance()
{
    static PluginRegistry registry;
    return registry;
}

const QStringList& PluginRegistry::pluginNames()
{
    using namespace plugin_names;
    static const QStringList names{deepLinks,   connectivity, fileSelector, pushCore,    secureStorage, localAuth,
                                   permissions, printing,     share,        speech,      urlLauncher};
    return names;
}

void PluginRegistry::registerPlugin(const QString& name, QObject* plugin)
{
    // Taking the old entry out first lets the same object be registered again without being
    // deleted; a null plugin just removes the name.
    if (QObject* old = m_plugins.take(name); old && old != plugin)
        delete old;
    m_order.removeOne(name);
    if (plugin) {
        m_plugins.insert(name, plugin);
        m_order.append(name);
    }
}

QObject* PluginRegistry::plugin(const QString& name) const
{
    return m_plugins.value(name, nullptr);
}

void PluginRegistry::clear()
{
    qDeleteAll(m_plugins);
    m_plugins.clear();
    m_order.clear();
}

} // namespace tv
