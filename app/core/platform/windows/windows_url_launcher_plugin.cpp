#include "windows_url_launcher_plugin.h"

#include <QtGui/QDesktopServices>

#include <windows.h>
#include <shlwapi.h>

namespace tv {

namespace {

// Whether the shell has an application for the scheme, following the user's own choice first.
// QUrl has already refused a scheme that is not letters, digits, '+', '-' and '.'.
bool windowsSchemeHasHandler(const QString& scheme)
{
    const std::wstring name = scheme.toLower().toStdWString();
    DWORD length = 0;
    const HRESULT result = AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_FRIENDLYAPPNAME, name.c_str(), nullptr,
                                             nullptr, &length);
    return (result == S_OK || result == S_FALSE) && length > 0;
}

} // namespace

bool WindowsUrlLauncherPlugin::canLaunch(const QUrl& url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    // A local file opens in its type's application or Explorer, which every Windows has.
    if (url.isLocalFile())
        return true;
    return windowsSchemeHasHandler(url.scheme());
}

QCoro::Task<bool> WindowsUrlLauncherPlugin::launch(QUrl url)
{
    co_return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace tv

#include "moc_windows_url_launcher_plugin.cpp"
