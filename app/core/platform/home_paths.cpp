#include "home_paths.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace tv::paths {

QString talvoroHome()
{
    QString home = qEnvironmentVariable("TALVORO_HOME");
    if (home.isEmpty()) {
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (home.isEmpty())
            home = QDir::homePath() + QStringLiteral("/.local/share");
        home += QStringLiteral("/Talvoro");
    }
    QDir().mkpath(home);
    return QDir(home).absolutePath();
}

} // namespace tv::paths
