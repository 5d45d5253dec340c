#include "build_settings.h"

#include <QtCore/QSettings>

namespace tv {

namespace {
QString pick(const char* env, const QSettings& file, const QString& key)
{
    const QString fromEnv = qEnvironmentVariable(env);
    return fromEnv.isEmpty() ? file.value(key).toString() : fromEnv;
}
} // namespace

BuildSettings BuildSettings::load(const QString& home)
{
    const QSettings file(home + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    BuildSettings s;
    s.backendUrl = pick("TALVORO_BACKEND_URL", file, QStringLiteral("backend/url")).trimmed();
    s.backendKey = pick("TALVORO_BACKEND_KEY", file, QStringLiteral("backend/key")).trimmed();
    return s;
}

QString serviceAccountDomain()
{
    const QString fromEnv = qEnvironmentVariable("TALVORO_ACCOUNT_DOMAIN").trimmed();
    return fromEnv.isEmpty() ? QStringLiteral("talvoro.app") : fromEnv;
}

} // namespace tv
