/*
 * Turns one bill line into a JSON row and back. Reading starts from the struct's defaults and
 * passes every column through a single reader, which is asked once at the end whether the read
 * succeeded, so a caller gets a whole line or none. Writing puts the same columns back, with money
 * as plain doubles and unset texts as null.
 */
#include "invoice_item_model.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<InvoiceItemModel> InvoiceItemModel::fromJson(const QJsonObject& row, QString* error)
{
    InvoiceItemModel line;
    JsonRowReader read(row);
    read.anyText("id", line.id);
    read.anyText("invoice_id", line.invoiceId);
    read.text("product_id", line.productId);
    read.text("product_name", line.productName);
    read.text("unit_name", line.unitName);
    read.text("imei_serial", line.imeiSerial);
    read.text("batch_number", line.batchNumber);
    read.text("variation_id", line.variationId);
    read.number("quantity", line.quantity);
    read.money("unit_price", line.unitPrice);
    read.money("total_price", line.totalPrice);
    read.number("unit_multiplier", line.unitMultiplier);
    read.money("discount_amount", line.discountAmount);
    read.money("tax_amount", line.taxAmount);
    read.integer("sort_order", line.sortOrder);
    const QJsonValue product = row.value(QStringLiteral("products"));
    // The row's own name wins: the joined record is consulted only when product_name left the
    // field unset, so a line keeps the name saved with it even if the product is called something
    // else now.
    if (!line.productName && product.isObject())
        JsonRowReader(product.toObject()).text("name", line.productName);
    if (!read.finish(error))
        return std::nullopt;
    // Reached only after the reader's verdict, so a half-read line never leaves this method.
    return line;
}

QJsonObject InvoiceItemModel::toJson() const
{
    QJsonObject row{{"id", id},
                       {"invoice_id", invoiceId},
                       {"product_id", jsonOrNull(productId)},
                       {"product_name", jsonOrNull(productName)},
                       {"unit_name", jsonOrNull(unitName)},
                       {"unit_multiplier", unitMultiplier},
                       {"discount_amount", discountAmount.toDouble()},
                       {"tax_amount", taxAmount.toDouble()},
                       {"imei_serial", jsonOrNull(imeiSerial)},
                       {"batch_number", jsonOrNull(batchNumber)},
                       {"sort_order", sortOrder},
                       {"quantity", quantity},
                       {"unit_price", unitPrice.toDouble()},
                    {"total_price", totalPrice.toDouble()}};
    // Only a variation's line names one, so a plain line is the row it always was.
    if (variationId)
        row.insert(QStringLiteral("variation_id"), *variationId);
    return row;
}

} // namespace tv
