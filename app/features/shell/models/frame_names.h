#pragma once
// The names the frame's header, account menu and business card show.
#include <QtCore/QString>

#include <optional>

namespace tv {

struct Business;
struct SignedInUser;

// The active business's trimmed name, or "Talvoro" without one (or with a blank name).
QString frameBusinessName(const std::optional<Business>& active);
// The user's full name, else the part of the e-mail before the "@", else "Business Owner".
QString frameDisplayName(const std::optional<SignedInUser>& user);

} // namespace tv
