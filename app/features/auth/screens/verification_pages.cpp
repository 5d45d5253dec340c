/*
 * Registers factories that turn a route's argument map into constructor parameters. For the two
 * code pages a missing text becomes an empty string and a missing flag becomes false.
 */
#include "verification_pages.h"

#include "account_blocked_screen.h"
#include "core/routing/extra_reader.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "email_otp_screen.h"
#include "otp_screen.h"

namespace tv {

TV_START_ONLY void registerVerificationPages()
{
    auto& pages = PageRegistry::instance();
    pages.add(QStringLiteral("EmailOtpScreen"), [](const QVariantMap& args) {
        // Lets callers pass only the flags they need: the sign-up sends "email" and "isSignup", so
        // the other two come out false.
        const auto flag = [&](const char* key) { return extra::boolean(args, QLatin1String(key)).value_or(false); };
        return new EmailOtpScreen(extra::text(args, QStringLiteral("email")).value_or(QString()), flag("isSignup"), flag("isForgotPin"),
                                  flag("isPinChallenge"));
    });
    pages.add(QStringLiteral("OtpScreen"), [](const QVariantMap& args) {
        return new OtpScreen(extra::text(args, QStringLiteral("mobileNumber")).value_or(QString()));
    });
    // Passes the optionals on unchanged, so an absent value stays distinct from an empty one.
    pages.add(QStringLiteral("AccountBlockedScreen"), [](const QVariantMap& args) {
        return new AccountBlockedScreen(extra::text(args, QStringLiteral("email")), extra::text(args, QStringLiteral("mobile")));
    });
}

} // namespace tv
