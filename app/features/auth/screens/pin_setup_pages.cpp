#include "pin_setup_pages.h"

#include "core/routing/extra_reader.h"
#include "core/routing/router_provider.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "pin_setup_screen.h"

namespace tv {

namespace {
// The e-mail of the account, when the page's args or the extra it was opened with name one.
QString emailFor(const QVariantMap& args)
{
    if (auto email = extra::text(args, QStringLiteral("email")))
        return *email;
    const auto& stack = routerProvider().stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->resolution.page.page != QLatin1String("PinSetupScreen"))
            continue;
        if (extra::isMap(it->extra))
            return extra::text(extra::toMap(it->extra), QStringLiteral("email")).value_or(QString());
        break;
    }
    return {};
}
} // namespace

TV_START_ONLY void registerPinSetupPages()
{
    PageRegistry::instance().add(QStringLiteral("PinSetupScreen"), [](const QVariantMap& args) {
        return new PinSetupScreen(args.value(QStringLiteral("isReset")).toBool(), emailFor(args));
    });
}

} // namespace tv
