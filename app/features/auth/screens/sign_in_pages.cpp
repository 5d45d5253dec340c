/*
 * Maps each sign-in page name to a factory that returns a new, parentless widget on every call and
 * ignores the route's argument map.
 */
#include "sign_in_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "login_screen.h"
#include "signup_screen.h"

namespace tv {

TV_START_ONLY void registerSignInPages()
{
    auto& pages = PageRegistry::instance();
    pages.add(QStringLiteral("LoginScreen"), [](const QVariantMap&) { return new LoginScreen; });
    pages.add(QStringLiteral("SignupScreen"), [](const QVariantMap&) { return new SignupScreen; });
}

} // namespace tv
