/*
 * Registers a factory that builds the wizard from an argument map; a missing isFirstBusiness entry
 * reads as false.
 */
#include "business_pages.h"

#include "add_business_screen.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"

namespace tv {

TV_START_ONLY void registerBusinessPages()
{
    PageRegistry::instance().add(QStringLiteral("AddBusinessScreen"), [](const QVariantMap& args) {
        return new AddBusinessScreen(args.value(QStringLiteral("isFirstBusiness")).toBool());
    });
}

} // namespace tv
