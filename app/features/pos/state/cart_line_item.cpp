/*
 * Prices one basket line and carries it to and from JSON. effectiveUnitPrice settles the price of
 * one sold unit, lineGross multiplies it by the quantity, and lineTotal takes the discount off
 * that gross. No figure is cached: each is worked out from the line, the tier and the product
 * passed in, so figures that must agree need the same tier and product.
 */
#include "cart_line_item.h"

#include "features/products/models/product_model.h"

#include "core/utils/json_row_reader.h"

#include <algorithm>

namespace tv {

namespace {

// Must stay the same text as CartState::kWholesale; a tier that differs from it is priced as
// retail.
const QString kWholesale = QStringLiteral("wholesale");

} // namespace

// Product "p1" gives "p1", its variation "v2" gives "p1::v2", so each variation gets a line of its
// own beside the plain product.
QString CartLineItem::keyOf(const QString& productId, const std::optional<QString>& variationId)
{
    return variationId ? productId + QStringLiteral("::") + *variationId : productId;
}

Money CartLineItem::effectiveUnitPrice(const QString& tier, const ProductModel* product) const
{
    // A typed price, even zero, is the price of the unit as sold: it returns before unitMultiplier
    // is applied.
    if (customUnitPrice && !customUnitPrice->isNegative())
        return *customUnitPrice;
    Money base;
    if (tier == kWholesale) {
        // The price stored on the line wins over the catalogue, so a later catalogue change does
        // not reprice it; the product only fills in for a price that is not positive.
        if (wholesaleUnitPrice.isPositive())
            base = wholesaleUnitPrice;
        else if (product)
            base = product->wholesalePrice.isPositive() ? product->wholesalePrice : product->sellingPrice;
        else
            base = retailUnitPrice;
    } else if (retailUnitPrice.isPositive()) {
        base = retailUnitPrice;
    } else if (product) {
        base = product->sellingPrice;
    }
    // The base is for one stock unit: at 10.00 with a multiplier of 12 the sold unit costs 120.00.
    return unitMultiplier == 1 ? base : base.times(unitMultiplier);
}

Money CartLineItem::lineGross(const QString& tier, const ProductModel* product) const
{
    return effectiveUnitPrice(tier, product).times(quantity);
}

// The discount before any cap: a fixed amount may exceed the gross here, and only lineTotal stops
// at zero.
Money CartLineItem::lineDiscountAmount(const QString& tier, const ProductModel* product) const
{
    if (!(discount > 0))
        return {};
    if (isDiscountPercent)
        return lineGross(tier, product).percent(discount);
    return Money::fromDouble(discount).value_or(Money{});
}

Money CartLineItem::lineTotal(const QString& tier, const ProductModel* product) const
{
    const Money gross = lineGross(tier, product);
    if (!(discount > 0))
        return std::max(gross, Money{});
    // A gross of 200.00 with 10 percent off gives 180.00; with a fixed 250 off it gives 0.00.
    const Money off = isDiscountPercent ? gross.percent(discount) : Money::fromDouble(discount).value_or(Money{});
    return std::max(gross - off, Money{});
}

std::optional<CartLineItem> CartLineItem::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    CartLineItem l;
    r.text("productId", l.productId);
    r.text("variationId", l.variationId);
    r.text("variationName", l.variationName);
    r.text("name", l.name);
    r.number("quantity", l.quantity);
    r.text("unitName", l.unitName);
    r.number("unitMultiplier", l.unitMultiplier);
    r.money("retailUnitPrice", l.retailUnitPrice);
    r.money("wholesaleUnitPrice", l.wholesaleUnitPrice);
    r.money("customUnitPrice", l.customUnitPrice);
    r.number("discount", l.discount);
    r.number("taxRate", l.taxRate);
    r.text("imeiSerial", l.imeiSerial);
    r.text("batchNumber", l.batchNumber);
    r.text("note", l.note);
    // The product id goes in first as the fallback key, so productId must be read before this step
    // and lineKey after it.
    l.lineKey = l.productId;
    r.text("lineKey", l.lineKey);
    if (!r.finish(error))
        return std::nullopt;
    // Read outside the reader: only a JSON true counts, and a missing or odd value means a fixed
    // amount without failing the line.
    l.isDiscountPercent = json.value("isDiscountPercent") == QJsonValue(true);
    return l;
}

// The keys must match those fromJson reads, since kept baskets and held bills come back through
// it.
QJsonObject CartLineItem::toJson() const
{
    return {{"lineKey", lineKey},
            {"productId", productId},
            {"variationId", jsonOrNull(variationId)},
            {"variationName", jsonOrNull(variationName)},
            {"name", name},
            {"quantity", quantity},
            {"unitName", unitName},
            {"unitMultiplier", unitMultiplier},
            {"retailUnitPrice", retailUnitPrice.toDouble()},
            {"wholesaleUnitPrice", wholesaleUnitPrice.toDouble()},
            {"customUnitPrice", jsonOrNull(customUnitPrice)},
            {"discount", discount},
            {"isDiscountPercent", isDiscountPercent},
            {"taxRate", taxRate},
            {"imeiSerial", jsonOrNull(imeiSerial)},
            {"batchNumber", jsonOrNull(batchNumber)},
            {"note", jsonOrNull(note)}};
}

} // namespace tv
