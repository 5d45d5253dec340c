#include "business_pages.h"

#include "add_business_screen.h"
#include "core/widgets/page_registry.h"

namespace tv {

void registerBusinessPages()
{
    PageRegistry::instance().add(QStringLiteral("AddBusinessScreen"), [](const QVariantMap& args) {
        return new AddBusinessScreen(args.value(QStringLiteral("isFirstBusiness")).toBool());
    });
}

} // namespace tv
