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
// A linked counter works under the owner's account but greets its own user: the device's name
// (the label the owner gave it), not the owner.
QString frameDisplayName(const std::optional<SignedInUser>& user, const std::optional<QString>& linkedDeviceName = std::nullopt);

} // namespace tv
