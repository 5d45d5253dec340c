#pragma once
#include "core/platform/connectivity_plugin.h"

namespace tv {

// Reachability from the operating system's network manager; unknown counts as online so the
// application's own probe decides.
class DesktopConnectivityPlugin : public ConnectivityPlugin {
    Q_OBJECT
public:
    explicit DesktopConnectivityPlugin(QObject* parent = nullptr);
    bool isOnline() const override { return m_online; }

private:
    bool m_online = true;
};

} // namespace tv
