#include "product_pages.h"

#include "inventory_screen.h"

#include "core/widgets/page_registry.h"

namespace tv {

void registerProductPages()
{
    PageRegistry::instance().add(QStringLiteral("InventoryScreen"), [](const QVariantMap&) { return new InventoryScreen; });
}

} // namespace tv
