#pragma once
// A POS cashier device may only open the sign-in, PIN, onboarding and POS pages; every other
// path sends it to the POS counter.
#include "route_state.h"

#include <QtCore/QStringList>
#include <functional>
#include <optional>

namespace tv {

const QStringList& cashierAllowedPaths();

// isCashier asks both sources (the permission state and the device session service).
std::optional<QString> cashierRedirect(const RouteState& state, const std::function<bool()>& isCashier);

} // namespace tv
