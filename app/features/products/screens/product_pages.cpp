#include "product_pages.h"

#include "inventory_screen.h"
#include "quick_stock_entry_screen.h"

#include "core/widgets/page_registry.h"

namespace tv {

void registerProductPages()
{
    PageRegistry::instance().add(QStringLiteral("InventoryScreen"), [](const QVariantMap&) { return new InventoryScreen; });
    PageRegistry::instance().add(QStringLiteral("QuickStockEntryScreen"), [](const QVariantMap&) { return new QuickStockEntryScreen; });
}

} // namespace tv
