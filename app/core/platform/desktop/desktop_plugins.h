#pragma once
// Plugins every desktop serves alike: links of the application's scheme, sharing through the file
// manager and the clipboard, and the permissions a desktop program always holds.
#include "core/platform/deep_links_plugin.h"
#include "core/platform/permissions_plugin.h"
#include "core/platform/share_plugin.h"

namespace tv {

// Links of the "talvoro" scheme: the one the desktop started the program with (its launcher
// hands the link over as an argument) and those opened from inside the application. Making the
// desktop hand such links to this program is the platform's part.
class DesktopDeepLinksPlugin : public DeepLinksPlugin {
    Q_OBJECT
public:
    explicit DesktopDeepLinksPlugin(QObject* parent = nullptr);
    ~DesktopDeepLinksPlugin() override;
    QUrl initialLink() const override;
    // The first argument after the program's name that is a link of the "talvoro" scheme.
    static QUrl linkAmong(const QStringList& arguments);
public slots:
    void handleUrl(const QUrl& url) { emit linkReceived(url); }
};

// A desktop has no share sheet: files are shown in their folder, texts go to the clipboard.
class DesktopSharePlugin : public SharePlugin {
    Q_OBJECT
public:
    using SharePlugin::SharePlugin;
    QCoro::Task<PlatformStatus> shareFiles(QStringList paths, QString text, QString subject) override;
    QCoro::Task<PlatformStatus> shareText(QString text) override;
};

// Desktop programs hold every run-time permission.
class DesktopPermissionsPlugin : public PermissionsPlugin {
    Q_OBJECT
public:
    using PermissionsPlugin::PermissionsPlugin;
    bool isGranted(const QString&) const override { return true; }
    QCoro::Task<bool> request(QString) override { co_return true; }
};

} // namespace tv
