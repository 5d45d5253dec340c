/*
 * Fills the Google client and service addresses from the environment, then from settings.ini, and
 * otherwise leaves the defaults of the struct in place.
 */
#include "google_drive_settings.h"

#include <QtCore/QSettings>

namespace tv {

namespace {
// A value that is blank after trimming counts as absent, so an empty environment variable does not
// hide the one in the file.
void pick(QString& into, const char* env, const QSettings& file, const char* key)
{
    QString v = qEnvironmentVariable(env).trimmed();
    if (v.isEmpty())
        v = file.value(QLatin1String(key)).toString().trimmed();
    if (!v.isEmpty())
        into = v;
}

QString withoutTrailingSlash(QString s)
{
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}
} // namespace

GoogleDriveSettings GoogleDriveSettings::load(const QString& home)
{
    const QSettings file(home + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    GoogleDriveSettings s;
    pick(s.clientId, "TALVORO_GOOGLE_CLIENT_ID", file, "google/client_id");
    pick(s.clientSecret, "TALVORO_GOOGLE_CLIENT_SECRET", file, "google/client_secret");
    pick(s.authBase, "TALVORO_GOOGLE_AUTH_BASE", file, "google/auth_base");
    pick(s.tokenBase, "TALVORO_GOOGLE_TOKEN_BASE", file, "google/token_base");
    pick(s.apiBase, "TALVORO_GOOGLE_API_BASE", file, "google/api_base");
    s.authBase = withoutTrailingSlash(s.authBase);
    s.tokenBase = withoutTrailingSlash(s.tokenBase);
    s.apiBase = withoutTrailingSlash(s.apiBase);
    return s;
}

} // namespace tv
