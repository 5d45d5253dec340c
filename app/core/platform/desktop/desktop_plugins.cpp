#include "desktop_plugins.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

namespace tv {

DesktopDeepLinksPlugin::DesktopDeepLinksPlugin(QObject* parent) : DeepLinksPlugin(parent)
{
    QDesktopServices::setUrlHandler(QStringLiteral("talvoro"), this, "handleUrl");
}

QUrl DesktopDeepLinksPlugin::initialLink() const
{
    return linkAmong(QCoreApplication::arguments());
}

QUrl DesktopDeepLinksPlugin::linkAmong(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QUrl link(arguments[i], QUrl::StrictMode);
        if (link.isValid() && link.scheme() == QLatin1String("talvoro"))
            return link;
    }
    return {};
}

DesktopDeepLinksPlugin::~DesktopDeepLinksPlugin()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("talvoro"));
}

QCoro::Task<PlatformStatus> DesktopSharePlugin::shareFiles(QStringList paths, QString text, QString subject)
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

QCoro::Task<PlatformStatus> DesktopSharePlugin::shareText(QString text)
{
    QGuiApplication::clipboard()->setText(text);
    co_return PlatformStatus::success();
}

} // namespace tv

#include "moc_desktop_plugins.cpp"
