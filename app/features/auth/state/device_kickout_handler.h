#pragma once
// Acts on the owner's revocation of this device: signs it out, so a revoked device keeps no
// session, and opens the login screen.
#include <QtCore/QString>

#include <functional>

namespace tv {

// Listens on the process's kick-out events from now on (once per process). tell shows the
// owner's text to the user.
void installDeviceKickoutHandler(std::function<void(const QString& text)> tell);

} // namespace tv
