#pragma once
// The sign-in store: who is signed in and whether the session is unlocked.
#include "auth_state.h"
#include "core/providers/notifier.h"

namespace tv {

class ProviderScope;

class AuthNotifier : public StateNotifier<AuthState> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

AuthNotifier& authProvider(ProviderScope& scope);
AuthNotifier& authProvider();

} // namespace tv
