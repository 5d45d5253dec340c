/*
 * Turns a kick-out event into a sign-out, a move to the login route and a message to the user, run
 * as a detached coroutine.
 */
#include "device_kickout_handler.h"

#include "auth_notifier.h"
#include "core/providers/device_permission_notifier.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/utils/start_only.h"

namespace tv {

namespace {

// Both parameters are taken by value: the coroutine may outlive the signal's arguments once it
// suspends in logout.
QCoro::Task<> signOutRevoked(QString text, std::function<void(const QString&)> tell)
{
    notice(QStringLiteral("Device kick-out: "), text);
    auto& auth = authProvider();
    if (auth.state().isAuthenticated)
        co_await auth.logout();
    routerProvider().go(QStringLiteral("/login"));
    if (tell)
        tell(text);
}

} // namespace

TV_START_ONLY void installDeviceKickoutHandler(std::function<void(const QString& text)> tell)
{
    // A second connection would handle each event twice, so later calls return and their tell is
    // dropped.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(&DeviceKickoutEvents::instance(), &DeviceKickoutEvents::kickedOut, &DeviceKickoutEvents::instance(),
                     [tell = std::move(tell)](const QString& text) { startDetached(signOutRevoked(text, tell)); });
}

} // namespace tv
