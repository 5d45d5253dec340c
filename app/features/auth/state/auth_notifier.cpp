#include "auth_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

AuthNotifier& authProvider(ProviderScope& scope)
{
    return scope.get<AuthNotifier>([] { return new AuthNotifier; }, KeepAlive::yes);
}

AuthNotifier& authProvider()
{
    return authProvider(AppContext::current().scope());
}

} // namespace tv
