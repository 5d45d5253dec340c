/*
 * Turns one variation into a JSON object and back. Reading fills a fresh record field by field and
 * hands it out only once the row reader reports no failure; writing emits the same eight keys that
 * the reading looks up.
 */
#include "product_variation.h"

#include "product_json_values.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<ProductVariation> ProductVariation::fromJson(const QJsonObject& json, QString* error)
{
    ProductVariation v;
    JsonRowReader read(json);
    read.anyText("id", v.id);
    read.anyText("name", v.name);
    // The two codes are taken straight from the object, not through the reader, so nothing found
    // in them can make finish() fail.
    v.sku = optionalTextForm(json.value(QStringLiteral("sku")));
    v.barcode = optionalTextForm(json.value(QStringLiteral("barcode")));
    read.money("purchase_price", v.purchasePrice);
    read.money("selling_price", v.sellingPrice);
    read.money("wholesale_price", v.wholesalePrice);
    read.number("stock_quantity", v.stockQuantity);
    if (!read.finish(error))
        return std::nullopt;
    return v;
}

QJsonObject ProductVariation::toJson() const
{
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"sku", jsonOrNull(sku)},
                       {"barcode", jsonOrNull(barcode)},
                       {"purchase_price", purchasePrice.toDouble()},
                       {"selling_price", sellingPrice.toDouble()},
                       {"wholesale_price", wholesalePrice.toDouble()},
                       {"stock_quantity", stockQuantity}};
}

} // namespace tv
