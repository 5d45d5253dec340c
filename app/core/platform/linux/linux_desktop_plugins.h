#pragma once
// Plugins the Linux desktop serves through its URL and file handlers.
#include "core/platform/deep_links_plugin.h"
#include "core/platform/permissions_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/platform/url_launcher_plugin.h"

namespace tv {

class LinuxUrlLauncherPlugin : public UrlLauncherPlugin {
    Q_OBJECT
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    bool canLaunch(const QUrl& url) const override;
    QCoro::Task<bool> launch(QUrl url) override;
};

// Links of the "talvoro" scheme: the one the desktop started the program with (its launcher
// hands the link over as an argument) and those opened from inside the application.
class LinuxDeepLinksPlugin : public DeepLinksPlugin {
    Q_OBJECT
public:
    explicit LinuxDeepLinksPlugin(QObject* parent = nullptr);
    ~LinuxDeepLinksPlugin() override;
    QUrl initialLink() const override;
    // The first argument after the program's name that is a link of the "talvoro" scheme.
    static QUrl linkAmong(const QStringList& arguments);
public slots:
    void handleUrl(const QUrl& url) { emit linkReceived(url); }
};

// A desktop has no share sheet: files are shown in their folder, texts go to the clipboard.
class LinuxSharePlugin : public SharePlugin {
    Q_OBJECT
public:
    using SharePlugin::SharePlugin;
    QCoro::Task<PlatformStatus> shareFiles(QStringList paths, QString text, QString subject) override;
    QCoro::Task<PlatformStatus> shareText(QString text) override;
};

// Desktop programs hold every run-time permission.
class LinuxPermissionsPlugin : public PermissionsPlugin {
    Q_OBJECT
public:
    using PermissionsPlugin::PermissionsPlugin;
    bool isGranted(const QString&) const override { return true; }
    QCoro::Task<bool> request(QString) override { co_return true; }
};

} // namespace tv
