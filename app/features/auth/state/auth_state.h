#pragma once
#include "features/auth/models/user_profile.h"

#include <optional>

namespace tv {

// What the application knows of the sign-in.
struct AuthState {
    std::optional<UserProfile> currentUser;
    bool isAuthenticated = false;
    bool isPinVerified = false;
    bool isDeviceVerified = false;
    bool isBlocked = false;
    bool isLoading = false;
    QString errorMessage;
};

} // namespace tv
