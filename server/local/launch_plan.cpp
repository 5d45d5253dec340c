/*
 * Removes each "--offline" from the application's arguments; the settings under home are loaded
 * only when there was none.
 */
#include "launch_plan.h"

#include "core/config/build_settings.h"

namespace tvb {

LaunchPlan planLaunch(const QStringList& arguments, const QString& home)
{
    LaunchPlan plan;
    plan.appArguments = arguments;
    const bool offline = plan.appArguments.removeAll(QStringLiteral("--offline")) > 0;
    plan.localServer = !offline && !tv::BuildSettings::load(home).hasBackend();
    return plan;
}

} // namespace tvb
