/*
 * Sorts a link into an in-app route or a web page and starts the matching coroutine detached. The
 * result therefore tells that the link was accepted, not that anything opened: a launch that fails
 * later shows up only as a notice.
 */
#include "home_links.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QUrl>

namespace tv {

namespace {

const QString kIgnored = QStringLiteral("Home link ignored: ");

// The url is taken by value because the coroutine can outlive followHomeLink, whose local url is
// gone by then.
QCoro::Task<> launchWeb(UrlLauncherPlugin* launcher, QUrl url)
{
    try {
        if (!co_await launcher->launch(url))
            notice(QStringLiteral("Home link not opened: "), url.toString());
    } catch (...) {
        notice(QStringLiteral("Home link failed: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> pushRoute(QString route)
{
    co_await routerProvider().push(route);
}

} // namespace

bool followHomeLink(const QString& link)
{
    if (link.isEmpty())
        return false;
    if (link.startsWith(QLatin1Char('/'))) {
        startDetached(pushRoute(link));
        return true;
    }
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address such as "http:page" parses with an accepted scheme but no host, so the host is
    // tested as well.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        notice(kIgnored, link);
        return false;
    }
    auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
    if (!launcher || !launcher->canLaunch(url)) {
        notice(kIgnored, link);
        return false;
    }
    startDetached(launchWeb(launcher, url));
    return true;
}

} // namespace tv
