#pragma once
// The process-wide table of native plugins. The runner fills it before the first frame;
// the application asks it for the interface it needs by name.
#include "platform_export.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace tv {

class TV_PLATFORM_EXPORT PluginRegistry {
public:
    static PluginRegistry& instance();

    // Names of the eleven plugins the runner registers.
    static const QStringList& pluginNames();

    // Takes ownership; replaces (and deletes) a plugin registered earlier under the same name.
    void registerPlugin(const QString& name, QObject* plugin);
    QObject* plugin(const QString& name) const;
    bool has(const QString& name) const { return plugin(name) != nullptr; }
    // The names held, in the order they were registered; a name registered again moves to the end.
    QStringList registeredNames() const { return m_order; }
    void clear();

    template <typename T>
    T* get(const QString& name) const { return qobject_cast<T*>(plugin(name)); }

private:
    PluginRegistry() = default;
    QHash<QString, QObject*> m_plugins;
    QStringList m_order;
};

namespace plugin_names {
inline constexpr auto connectivity = "connectivity";
inline constexpr auto fileSelector = "file_selector";
inline constexpr auto secureStorage = "secure_storage";
inline constexpr auto localAuth = "local_auth";
inline constexpr auto permissions = "permissions";
inline constexpr auto printing = "printing";
inline constexpr auto share = "share";
inline constexpr auto speech = "speech_to_text";
inline constexpr auto urlLauncher = "url_launcher";
inline constexpr auto deepLinks = "app_links";
inline constexpr auto pushCore = "push_messaging_core";
} // namespace plugin_names

} // namespace tv
