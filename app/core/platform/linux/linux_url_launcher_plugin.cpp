#include "linux_url_launcher_plugin.h"

#include "xdg_scheme_handlers.h"

#include <QtGui/QDesktopServices>

namespace tv {

bool LinuxUrlLauncherPlugin::canLaunch(const QUrl& url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    // A local file opens in its type's application or the file manager, which every desktop has.
    if (url.isLocalFile())
        return true;
    return XdgSchemeHandlers(XdgSchemeHandlers::ofThisSession()).hasHandler(url.scheme());
}

QCoro::Task<bool> LinuxUrlLauncherPlugin::launch(QUrl url)
{
    // The desktop's opener says yes to any link it could start for, even one it then has no
    // application for; a link nothing is registered for is refused here, so the caller can say so.
    co_return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace tv

#include "moc_linux_url_launcher_plugin.cpp"
