/*
 * Narrows the access rights of the data folder, the preferences and the database with its side
 * files, and tells the user when something had been open to others.
 */
#include "data_folder.h"

#include "core/platform/home_paths.h"
#include "core/utils/notice_log.h"

#include <QtCore/QDir>

namespace tv::data_folder {

void keepPrivate(const QString& home)
{
    QDir().mkpath(home);
    QStringList paths{home, home + QLatin1Char('/') + kPreferencesFile};
    const QString database = home + QLatin1Char('/') + kDatabaseFile;
    paths << database;
    for (const char* side : kDatabaseSideFiles)
        paths << database + QLatin1String(side);
    QStringList opened;
    // Only paths that really were tightened are collected, so a folder already private causes no
    // notice.
    for (const QString& path : std::as_const(paths)) {
        bool tightened = false;
        paths::keepToOwner(path, &tightened);
        if (tightened)
            opened << path;
    }
    if (!opened.isEmpty())
        notice(QStringLiteral("Data folder notice: "),
               QStringLiteral("other users of this PC could read %1; now only this user can").arg(opened.join(QStringLiteral(", "))));
}

void prepareDatabaseFile(const QString& path)
{
    // Has to run before the database is opened. A failure is only noted, and the rights are still
    // narrowed below.
    if (!paths::makeOwnerOnlyFile(path))
        notice(QStringLiteral("Data folder notice: "), QStringLiteral("could not make %1 owner-only before opening it").arg(path));
    paths::keepToOwner(path);
    for (const char* side : kDatabaseSideFiles)
        paths::keepToOwner(path + QLatin1String(side));
}

} // namespace tv::data_folder
