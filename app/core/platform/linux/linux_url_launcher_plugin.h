#pragma once
#include "core/platform/url_launcher_plugin.h"

namespace tv {

// Links open through the desktop's opener, but only those the freedesktop association files name
// an application for.
class LinuxUrlLauncherPlugin : public UrlLauncherPlugin {
    Q_OBJECT
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    bool canLaunch(const QUrl& url) const override;
    QCoro::Task<bool> launch(QUrl url) override;
};

} // namespace tv
