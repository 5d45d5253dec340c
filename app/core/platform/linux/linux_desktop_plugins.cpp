#include "linux_desktop_plugins.h"

#include "xdg_scheme_handlers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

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

LinuxDeepLinksPlugin::LinuxDeepLinksPlugin(QObject* parent) : DeepLinksPlugin(parent)
{
    QDesktopServices::setUrlHandler(QStringLiteral("talvoro"), this, "handleUrl");
}

QUrl LinuxDeepLinksPlugin::initialLink() const
{
    return linkAmong(QCoreApplication::arguments());
}

QUrl LinuxDeepLinksPlugin::linkAmong(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QUrl link(arguments[i], QUrl::StrictMode);
        if (link.isValid() && link.scheme() == QLatin1String("talvoro"))
            return link;
    }
    return {};
}

LinuxDeepLinksPlugin::~LinuxDeepLinksPlugin()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("talvoro"));
}

QCoro::Task<PlatformStatus> LinuxSharePlugin::shareFiles(QStringList paths, QString text, QString subject)
{
    // The desktop has no share sheet: the file manager shows the file, the text waits on the
    // clipboard, and there is no place for a subject.
    Q_UNUSED(subject);
    if (paths.isEmpty())
        co_return PlatformStatus::failure(QStringLiteral("nothing to share"));
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    const QString folder = QFileInfo(paths.first()).absolutePath();
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(folder))
        ? PlatformStatus::success()
        : PlatformStatus::failure(QStringLiteral("no file manager answered"));
}

QCoro::Task<PlatformStatus> LinuxSharePlugin::shareText(QString text)
{
    QGuiApplication::clipboard()->setText(text);
    co_return PlatformStatus::success();
}

} // namespace tv

#include "moc_linux_desktop_plugins.cpp"
