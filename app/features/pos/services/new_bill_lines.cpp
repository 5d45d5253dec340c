/*
 * Works out what adding a product would do to a bill, without touching the bill.
 * addProductToBill() builds the line's name, uses it to look for an equal line, tests the stock
 * and returns either a refusal or the finished line with its place. The caller then puts that line
 * in or appends it.
 */
#include "new_bill_lines.h"

#include "counter_scan_decision.h"

#include "features/pos/models/pos_settings_model.h"
#include "features/products/models/product_model.h"
#include "features/products/models/product_variation.h"
#include "l10n/translate.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

const QString kWholesaleTier = QStringLiteral("wholesale");

// The product id alone is not enough: a variation's line carries its product's id, and the name is
// what tells the two apart. The first match wins.
qsizetype equalLineOf(const QList<TransactionItem>& items, const QString& productId, const QString& name)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].productId && *items[i].productId == productId && items[i].name == name)
            return i;
    return -1;
}

} // namespace

QString newBillLineName(const ProductModel& product, const ProductVariation* variation)
{
    if (!variation)
        return product.name;
    return product.name + QStringLiteral(" (") + variation->name + u')';
}

Money newBillLineRate(const ProductModel& product, const ProductVariation* variation, const QString& tier)
{
    if (!variation)
        return product.priceForTier(tier);
    if (tier == kWholesaleTier && variation->wholesalePrice > Money{})
        return variation->wholesalePrice;
    return variation->sellingPrice;
}

NewBillAddition addProductToBill(const QList<TransactionItem>& items, const ProductModel& product, const ProductVariation* variation,
                                 double quantity, const QString& tier, const PosSettingsModel& settings)
{
    NewBillAddition out;
    const QString name = newBillLineName(product, variation);
    out.index = equalLineOf(items, product.id, name);
    const double onBill = out.index >= 0 ? items[out.index].quantity : 0;
    const double stock = variation ? variation->stockQuantity : product.stockQuantity;
    if (exceedsStock(stock, product.isService(), onBill, quantity, settings.allowNegativeStock)) {
        out.outcome = NewBillAddition::Outcome::stockLimit;
        // A stock of 2.7 is reported as 2 and one of -3 as 0.
        out.stockLeft = std::max(std::trunc(stock), 0.0);
        out.line.name = name;
        // index may still point at the equal line here, so the caller must read outcome before
        // using it. The line holds just the name, for the message.
        return out;
    }
    if (out.index >= 0) {
        // The whole line is copied, so 2 units at 50 plus 1 become 3 at 50 even if the tier now
        // gives another rate.
        out.line = items[out.index];
        out.line.quantity += quantity;
    } else {
        out.line = TransactionItem{product.id, name, quantity, newBillLineRate(product, variation, tier)};
    }
    out.beep = settings.enableSoundBeep;
    return out;
}

QString newBillStockLimitText(const QString& lineName, double stockLeft)
{
    // Both values go into one arg() call, so a "%2" inside a product name is not taken for the
    // second placeholder.
    return translate(QStringLiteral("Stock limit reached for %1 (%2 in stock)")).arg(lineName, scanQuantityText(stockLeft));
}

} // namespace tv
