/*
 * Answers the scan capture's questions by passing them on to the product, cart, settings and bill
 * providers of one scope. It keeps no data of its own, only the scope, so each answer comes from
 * the state the providers have at that moment. A code is first resolved to a ScannedProduct, which
 * carries ids and a name, and addToCart then fetches the full product again by its id.
 */
#include "product_scan_catalog.h"

#include "core/providers/provider_scope.h"
#include "core/utils/start_only.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/services/counter_scan_decision.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"

#include <cmath>

namespace tv {

namespace {

ScanCatalog& productScanCatalogOf(ProviderScope& scope)
{
    // The store is asked for on every call: a reset of the scope may have made it anew.
    return scope.get<ProductScanCatalog>([&scope] { return new ProductScanCatalog(scope); }, KeepAlive::yes);
}

} // namespace

ProductScanCatalog::ProductScanCatalog(ProviderScope& scope, QObject* parent) : QObject(parent), m_scope(scope) {}

TV_START_ONLY void ProductScanCatalog::install()
{
    ScanCatalog::install(productScanCatalogOf);
}

bool ProductScanCatalog::hasProducts() const
{
    // Scans are answered from the file: the catalogue need not be loaded, only its business known.
    return productsProvider(m_scope).canLookUp();
}

QCoro::Task<> ProductScanCatalog::findBusiness()
{
    co_await productsProvider(m_scope).findBusiness();
}

std::optional<ScannedProduct> ProductScanCatalog::resolveScannedCode(const QString& code) const
{
    const auto match = productsProvider(m_scope).resolveScannedCode(code);
    if (!match)
        return std::nullopt;
    // The variation id stays empty when the code names the product itself, and addToCart then goes
    // by the product's own stock.
    ScannedProduct found{match->product.id, match->product.name, std::nullopt};
    if (match->variation)
        found.variationId = match->variation->id;
    return found;
}

bool ProductScanCatalog::addToCart(const ScannedProduct& product, double quantity, QString* refusal)
{
    const std::optional<ProductModel> found = productsProvider(m_scope).productListedOrHeld(product.id);
    // A product that can no longer be found is refused without a text, so refusal stays as the
    // caller left it.
    if (!found)
        return false;
    CartNotifier& cart = cartProvider(m_scope);
    std::optional<ProductVariation> variation;
    if (product.variationId) {
        for (const ProductVariation& v : found->variations())
            if (v.id == *product.variationId)
                variation = v;
    }
    // As at the counter: a variation is limited by its own stock and its own lines.
    const bool allowNegative = posSettingsProvider(m_scope).state().allowNegativeStock;
    const double stock = variation ? variation->stockQuantity : found->stockOnHand();
    const double inBasket = variation ? cart.state().quantityForVariation(found->id, variation->id) : cart.state().quantityForProduct(found->id);
    // What is in the basket already is passed along with the new quantity, so repeated scans of
    // one product count together against its stock.
    if (exceedsStock(stock, found->isService(), inBasket, quantity, allowNegative)) {
        if (refusal)
            *refusal = stockLimitText(found->name, std::max(std::trunc(stock), 0.0));
        return false;
    }
    cart.addProduct(*found, quantity, variation ? &*variation : nullptr);
    return true;
}

QCoro::Task<std::optional<InvoiceModel>> ProductScanCatalog::billForSlip(QString code)
{
    return bill_lookup::forSlip(m_scope, std::move(code));
}

} // namespace tv

#include "moc_product_scan_catalog.cpp"
