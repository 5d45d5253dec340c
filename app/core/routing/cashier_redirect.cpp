/*
 * Decides whether a cashier's device may stay on a path, in the form the router's redirect
 * expects: nothing to stay, else the new location.
 */
#include "cashier_redirect.h"

namespace tv {

const QStringList& cashierAllowedPaths()
{
    static const QStringList paths{"/",           "/login",    "/signup",      "/pin-unlock",    "/verify-otp",
                                   "/verify-email-otp", "/account-blocked", "/pin-setup", "/onboarding", "/pos",
                                   "/pos_payment", "/cart_checkout", "/bill_preview", "/create_new_bill"};
    return paths;
}

std::optional<QString> cashierRedirect(const RouteState& state, const std::function<bool()>& isCashier)
{
    if (!isCashier())
        return std::nullopt;
    // Paths are compared whole, without the query: "/pos?x=1" passes, "/pos/x" does not. "/pos"
    // must stay listed, as it is the target itself.
    if (cashierAllowedPaths().contains(state.path))
        return std::nullopt;
    return QStringLiteral("/pos");
}

} // namespace tv
