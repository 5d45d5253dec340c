/*
 * Builds the next sign-in state from the present one and a set of changes, leaving the original
 * untouched.
 */
#include "auth_state.h"

namespace tv {

AuthState AuthState::copyWith(const Changes& c) const
{
    AuthState s = *this;
    s.isAuthenticated = c.isAuthenticated.value_or(isAuthenticated);
    // Assigned under a check, since copying an empty optional over would wipe the user already
    // held.
    if (c.currentUser)
        s.currentUser = c.currentUser;
    if (c.pendingProfile)
        s.pendingProfile = c.pendingProfile;
    s.isPinVerified = c.isPinVerified.value_or(isPinVerified);
    s.isDeviceVerified = c.isDeviceVerified.value_or(isDeviceVerified);
    s.isBlocked = c.isBlocked.value_or(isBlocked);
    s.errorMessage = c.errorMessage;
    s.isLoading = c.isLoading.value_or(isLoading);
    s.codeOnServerConsole = c.codeOnServerConsole.value_or(codeOnServerConsole);
    return s;
}

} // namespace tv
