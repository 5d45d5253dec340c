#pragma once
// What "scripts/run" starts: the application alone, or the application with a shop server of its
// own on this PC.
#include <QtCore/QStringList>

namespace tvb {

struct LaunchPlan {
    bool localServer = false;   // no backend configured and not asked to stay offline
    QStringList appArguments;   // what the application is given
};

// arguments: the launcher's, without the program's name. "--offline" keeps the application on
// its local database alone; a backend named by TALVORO_BACKEND_URL or the data folder's
// settings.ini is used as it is.
LaunchPlan planLaunch(const QStringList& arguments, const QString& home);

} // namespace tvb
