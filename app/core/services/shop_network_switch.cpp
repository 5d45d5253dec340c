/*
 * Stores the owner's choice, then polls until the server answers a health request under the
 * settings that choice gives, moving this PC's client to them on the way. When the patience runs
 * out, the choice is flipped back and the client returns to the settings saved at the start. An
 * empty result means success; any other text is the reason.
 */
#include "shop_network_switch.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/config/shop_network.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QDeadlineTimer>

namespace tv {

namespace {
// Whether the server answers this client, as it is configured now.
QCoro::Task<bool> answers(BackendClient& client)
{
    BackendRequest health;
    health.path = QStringLiteral("/health");
    health.withSession = false;
    // Caps one probe, so a server that stays silent costs one round and not all of the patience.
    health.timeout = std::chrono::seconds(5);
    co_return (co_await client.send(health)).ok();
}
} // namespace

QCoro::Task<QString> switchShopNetwork(AppContext& context, bool open, std::chrono::milliseconds patience)
{
    const ContextAlive alive = ContextAlive::of(context);
    auto& client = context.service<BackendClient>();
    // A copy, since initialize() below gives the client other settings and the way back needs
    // these.
    const BuildSettings before = client.settings();
    const QString home = context.home();
    if (!shop_network::runsHere(before, home))
        co_return QStringLiteral("This PC does not run the shop server: the PC that runs it lets the network in.");
    QString why;
    if (!shop_network::choose(home, open, &why))
        co_return why;
    // The launcher restarts the server as chosen; a new certificate is made the first time.
    const QDeadlineTimer deadline(patience);
    bool up = false;
    // The deadline is read between rounds, so the wait can outlast it by one sleep, move and
    // probe.
    while (!up && !deadline.hasExpired()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(500));
        alive.check();
        const BuildSettings target = shop_network::ownSettings(before, open, home);
        // No pin yet while opening: the client stays where it is and the next round looks again.
        if (open && target.backendPin.isEmpty())
            continue;
        // Rounds that merely wait leave the client alone; a changed URL or pin moves it.
        if (target.backendUrl != client.settings().backendUrl || target.backendPin != client.settings().backendPin) {
            co_await client.initialize(target);
            alive.check();
        }
        up = co_await answers(client);
        alive.check();
    }
    if (up)
        co_return QString();
    // Back as it was, this PC's client too.
    if (!shop_network::choose(home, !open, &why)) {
        notice(QStringLiteral("Shop network switch error: "), why);
        co_await client.initialize(before);
        co_return QStringLiteral("The shop server did not answer as chosen, and the choice could not be put back: ") + why;
    }
    co_await client.initialize(before);
    notice(QStringLiteral("Shop network switch note: "), QStringLiteral("the shop server did not answer as chosen"));
    co_return open ? QStringLiteral("The shop server did not start listening on the shop's network; it stays on this PC alone. The terminal that runs Talvoro says why.")
                   : QStringLiteral("The shop server did not come back on this PC alone; it stays on the shop's network. The terminal that runs Talvoro says why.");
}

} // namespace tv
