/*
 * Forwards the user held in the sign-in state to the provider of the scope that the notifier
 * belongs to, reduced to the fields of SignedInUser.
 */
#include "signed_in_user_publisher.h"

#include "auth_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/providers/signed_in_user_notifier.h"

namespace tv {

namespace {

std::optional<SignedInUser> signedInUserOf(const AuthState& state)
{
    // An empty result is published too, which is how readers learn of a sign-out.
    if (!state.currentUser)
        return std::nullopt;
    const UserProfile& user = *state.currentUser;
    return SignedInUser{.id = user.id.value_or(QString()),
                        .fullName = user.fullName,
                        .mobileNumber = user.mobileNumber,
                        .email = user.email,
                        .profilePicPath = user.profilePicPath};
}

} // namespace

void publishSignedInUser(AuthNotifier& auth)
{
    // The scope is looked up at each change, not once here, because the notifier may get its
    // parent after this call.
    QObject::connect(&auth, &Notifier::changed, &auth, [&auth] {
        // The scope that holds the notifier; while it is still being made, the current one.
        auto* scope = qobject_cast<ProviderScope*>(auth.parent());
        if (!scope && AppContext::hasCurrent())
            scope = &AppContext::current().scope();
        if (scope)
            signedInUserProvider(*scope).publish(signedInUserOf(auth.state()));
    });
}

} // namespace tv
