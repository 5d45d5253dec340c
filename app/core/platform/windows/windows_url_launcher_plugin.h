#pragma once
#include "core/platform/url_launcher_plugin.h"

namespace tv {

// Links open through the Windows shell, but only those an application is associated with: for an
// unknown scheme the shell offers to look for an app in the store and still reports success.
class WindowsUrlLauncherPlugin : public UrlLauncherPlugin {
    Q_OBJECT
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    bool canLaunch(const QUrl& url) const override;
    QCoro::Task<bool> launch(QUrl url) override;
};

} // namespace tv
