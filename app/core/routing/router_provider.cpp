#include "router_provider.h"

#include "cashier_redirect.h"
#include "core/app_context.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/provider_scope.h"
#include "core/services/device_session_service.h"
#include "route_table.h"

namespace tv {

RouterHolder::RouterHolder(ProviderScope& scope, QObject* parent)
    : QObject(parent), m_memory(std::make_unique<RouteMemory>())
{
    m_router = new AppRouter(appRoutes(*m_memory), this);
    auto& permissions = devicePermissionProvider(scope);
    QPointer<DevicePermissionNotifier> perms(&permissions);
    m_router->setRedirect([perms](const RouteState& s) {
        return cashierRedirect(s, [perms] {
            return (perms && perms->state().isCashier()) || DeviceSessionService::instance().isCashier();
        });
    });
    // Both the counter of the cashier flag and a change of the permission state's cashier answer
    // re-run the redirect; a device that becomes a cashier moves to the POS at once.
    connect(&permissions, &Notifier::changed, this, [this, perms] {
        const bool cashier = perms->state().isCashier();
        if (m_lastCashier == cashier)
            return;
        m_lastCashier = cashier;
        ++m_refreshCount;
        m_router->refresh();
    });
    m_lastCashier = permissions.state().isCashier();
}

RouterHolder::~RouterHolder() = default;

AppRouter& routerProvider(ProviderScope& scope)
{
    return scope.get<RouterHolder>([&scope] { return new RouterHolder(scope); }, KeepAlive::yes).router();
}

AppRouter& routerProvider()
{
    return routerProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_router_provider.cpp"
