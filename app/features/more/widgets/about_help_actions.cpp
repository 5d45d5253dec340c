/*
 * Hands an outside address to the launcher plugin, or to Qt's desktop services when no plugin is
 * registered, and routes a refusal to the page or the log.
 */
#include "about_help_actions.h"

#include "core/platform/error_sink.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/routing/router_provider.h"
#include "core/utils/notice_log.h"
#include "core/widgets/snack_bar.h"

#include <QtCore/QDebug>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QWidget>

#include <exception>

namespace tv {

QCoro::Task<> openAboutHelpLink(QPointer<QWidget> page, QString address, LinkRefusal refusal)
{
    const QUrl url(address, QUrl::StrictMode);
    // A bare word such as "help" parses as a valid relative URL, so the missing scheme is what
    // stops it.
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        co_return;
    bool opened = false;
    try {
        if (auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(plugin_names::urlLauncher))
            opened = co_await launcher->launch(url);
        else
            opened = QDesktopServices::openUrl(url);
    } catch (const std::exception& e) {
        const QString what = QStringLiteral("url launcher: ") + QString::fromUtf8(e.what());
        if (!error_sink::reportFrameworkError(what))
            qWarning().noquote() << what;
        // An exception ends here, so it is reported once and not also shown as a refusal.
        co_return;
    }
    if (opened)
        co_return;
    // The page may be destroyed or hidden during the launch; its QPointer is then null, or
    // isVisible() false, and nothing is shown.
    if (refusal == LinkRefusal::logged)
        notice(QStringLiteral("Link not opened: "), address);
    else if (page && page->isVisible())
        SnackBar::show(page, QStringLiteral("Could not open ") + address, SnackKind::error);
}

void aboutHelpGoBack(QWidget* page)
{
    auto& router = routerProvider();
    if (router.canPop()) {
        router.pop();
        return;
    }
    // A page shown in a window of its own, outside the router, is closed like a pushed page.
    if (page && page->isWindow()) {
        page->close();
        return;
    }
    router.go(QStringLiteral("/dashboard"));
}

} // namespace tv
