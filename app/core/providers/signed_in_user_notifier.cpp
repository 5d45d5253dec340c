/*
 * Gives out a scope's notifier of the signed-in user, made by the factory here with nobody signed
 * in; the overload without arguments uses the current application context's scope.
 */
#include "signed_in_user_notifier.h"

#include "provider_scope.h"

#include "core/app_context.h"

namespace tv {

void SignedInUserNotifier::publish(std::optional<SignedInUser> user)
{
    if (user != state())
        setState(std::move(user));
}

SignedInUserNotifier& signedInUserProvider(ProviderScope& scope)
{
    return scope.get<SignedInUserNotifier>([] { return new SignedInUserNotifier; }, KeepAlive::yes);
}

SignedInUserNotifier& signedInUserProvider()
{
    return signedInUserProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_signed_in_user_notifier.cpp"
