/*
 * Registers a maker under a page name for each of three product screens, so a page can be built
 * from its name and a map of arguments.
 */
#include "product_pages.h"

#include "add_inventory_screen.h"
#include "core/utils/start_only.h"
#include "inventory_screen.h"
#include "quick_stock_entry_screen.h"

#include "core/widgets/page_registry.h"

namespace tv {

TV_START_ONLY void registerProductPages()
{
    PageRegistry::instance().add(QStringLiteral("InventoryScreen"), [](const QVariantMap&) { return new InventoryScreen; });
    PageRegistry::instance().add(QStringLiteral("AddInventoryScreen"), [](const QVariantMap& args) {
        const QVariant product = args.value(QStringLiteral("product"));
        std::optional<ProductModel> edited;
        // A missing or unconvertible "product" leaves the optional empty; a missing
        // "initialBarcode" likewise arrives as an empty string.
        if (product.canConvert<ProductModel>())
            edited = product.value<ProductModel>();
        return new AddInventoryScreen(edited, args.value(QStringLiteral("initialBarcode")).toString());
    });
    PageRegistry::instance().add(QStringLiteral("QuickStockEntryScreen"), [](const QVariantMap&) { return new QuickStockEntryScreen; });
}

} // namespace tv
