#pragma once
// What the application knows of the sign-in; the splash, the route redirect, the lock screens
// and the frame read it.
#include "features/auth/models/user_profile.h"

#include <optional>

namespace tv {

// A default-made state is the signed-out state.
struct AuthState {
    bool isAuthenticated = false;
    std::optional<UserProfile> currentUser{};
    std::optional<UserProfile> pendingProfile{}; // collected during sign-up, not yet confirmed
    bool isPinVerified = false;                // PIN, biometrics or a pairing code accepted in this run
    bool isDeviceVerified = false;
    bool isBlocked = false;
    std::optional<QString> errorMessage{}; // the last error to show
    bool isLoading = false;
    // The server printed the last code sent on its own console instead of mailing it.
    bool codeOnServerConsole = false;

    // An unset member keeps the current value, except errorMessage: each copy that names no
    // error drops the last one, so a new operation never shows a stale error. The users cannot
    // be cleared here; signing out starts again from AuthState{}.
    struct Changes {
        std::optional<bool> isAuthenticated{};
        std::optional<UserProfile> currentUser{};
        std::optional<UserProfile> pendingProfile{};
        std::optional<bool> isPinVerified{};
        std::optional<bool> isDeviceVerified{};
        std::optional<bool> isBlocked{};
        std::optional<QString> errorMessage{};
        std::optional<bool> isLoading{};
        std::optional<bool> codeOnServerConsole{};
    };
    AuthState copyWith(const Changes& changes) const;

    bool operator==(const AuthState&) const = default;
};

} // namespace tv
