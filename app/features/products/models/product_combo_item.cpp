/*
 * Maps one combo component to a four-key JSON object and back; a read collects the values first,
 * and the reader's finish() then decides whether the item or nothing comes back.
 */
#include "product_combo_item.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<ProductComboItem> ProductComboItem::fromJson(const QJsonObject& json, QString* error)
{
    ProductComboItem item;
    JsonRowReader read(json);
    read.anyText("product_id", item.productId);
    read.anyText("name", item.name);
    read.number("quantity", item.quantity);
    read.anyText("unit", item.unit);
    if (!read.finish(error))
        return std::nullopt;
    return item;
}

QJsonObject ProductComboItem::toJson() const
{
    return QJsonObject{{"product_id", productId}, {"name", name}, {"quantity", quantity}, {"unit", unit}};
}

} // namespace tv
