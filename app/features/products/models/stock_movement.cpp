/*
 * Reads and writes the row of a stock movement, and builds the movements that follow from a
 * product record itself. The reading collects texts and numbers first and turns the kinds into
 * enums only after the row has passed. The two builders take business, product, unit and cost from
 * the product and set the quantity to agree with the previous and new stock they record.
 */
#include "stock_movement.h"

#include "product_model.h"

#include "core/utils/json_row_reader.h"

#include <cmath>

namespace tv {

std::optional<StockMovement> StockMovement::fromJson(const QJsonObject& row, QString* error)
{
    StockMovement m;
    JsonRowReader read(row);
    read.anyText("id", m.id);
    read.anyText("business_id", m.businessId);
    read.anyText("product_id", m.productId);
    // The texts start from the record's defaults, so one the reader leaves untouched converts back
    // to that default. For the direction this differs from an unknown text: the default is stock
    // in, while an unrecognised text becomes stock out.
    QString direction = toText(m.direction), reference = toText(m.referenceType), reason = toText(m.reason);
    read.anyText("direction", direction);
    read.anyText("reference_type", reference);
    read.anyText("reason", reason);
    read.number("quantity", m.quantity);
    read.text("reference_id", m.referenceId);
    read.money("unit_cost", m.unitCost);
    read.text("unit_name", m.unitName);
    read.text("batch_number", m.batchNumber);
    read.number("previous_stock", m.previousStock);
    read.number("new_stock", m.newStock);
    read.text("notes", m.notes);
    read.text("variation_id", m.variationId);
    const QJsonValue product = row.value(QStringLiteral("product"));
    // The joined product has a reader of its own whose outcome is not asked for, so a bad name
    // there does not fail the movement.
    if (product.isObject()) {
        JsonRowReader joined(product.toObject());
        joined.text("name", m.productName);
    }
    if (!read.finish(error))
        return std::nullopt;
    m.direction = stockDirectionFromText(direction);
    m.referenceType = stockReferenceFromText(reference);
    m.reason = stockReasonFromText(reason);
    // Read after finish() has given its verdict, so the time has no say in whether the row is
    // accepted.
    m.movedAt = read.dateTime("moved_at");
    return m;
}

QJsonObject StockMovement::toJson() const
{
    // The joined product name is not written, as it belongs to the product's row and not to the
    // movement's.
    QJsonObject row{{"id", id},
                       {"business_id", businessId},
                       {"product_id", productId},
                       {"direction", toText(direction)},
                       {"quantity", quantity},
                       {"reference_type", toText(referenceType)},
                       {"reference_id", jsonOrNull(referenceId)},
                       {"unit_cost", jsonOrNull(unitCost)},
                       {"reason", toText(reason)},
                       {"unit_name", jsonOrNull(unitName)},
                       {"batch_number", jsonOrNull(batchNumber)},
                       {"previous_stock", previousStock},
                       {"new_stock", newStock},
                       {"notes", jsonOrNull(notes)},
                    {"moved_at", movedAt ? QJsonValue(movedAt->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null)}};
    if (variationId)
        row.insert(QStringLiteral("variation_id"), *variationId);
    return row;
}

StockMovement StockMovement::opening(const ProductModel& product, QString id)
{
    StockMovement m;
    m.id = std::move(id);
    m.businessId = product.businessId;
    m.productId = product.id;
    m.direction = StockDirection::stockIn;
    // The product's own stored figure, not the sum over its variations. A stock of 25 is booked as
    // 25 in, from 0 to 25; a stock of 0 still gives a movement, with quantity 0.
    m.quantity = product.stockQuantity;
    m.referenceType = StockReference::opening;
    m.reason = StockReason::opening;
    m.unitCost = product.purchasePrice;
    m.unitName = product.saleUnit;
    m.batchNumber = product.batchNumber;
    m.previousStock = 0;
    m.newStock = product.stockQuantity;
    // No words: the reference says what it is, and each reader shows it in their language.
    m.movedAt = product.createdAt;
    return m;
}

StockMovement StockMovement::bulkUpdate(const ProductModel& before, const ProductModel& after, QString id, QDateTime when)
{
    StockMovement m;
    m.id = std::move(id);
    m.businessId = after.businessId;
    m.productId = after.id;
    // The sign of the change lives in the direction and the quantity stays positive: 40 to 28 is
    // 12 out, so signedQuantity() gives -12, the new stock minus the previous. An unchanged stock
    // counts as in, with quantity 0.
    m.direction = after.stockQuantity >= before.stockQuantity ? StockDirection::stockIn : StockDirection::stockOut;
    m.quantity = std::abs(after.stockQuantity - before.stockQuantity);
    m.referenceType = StockReference::bulkUpdate;
    m.reason = StockReason::audit;
    // Cost and unit are those after the update, so a price changed in the same update is the one
    // recorded.
    m.unitCost = after.purchasePrice;
    m.unitName = after.saleUnit;
    m.previousStock = before.stockQuantity;
    m.newStock = after.stockQuantity;
    // No words, as for an opening.
    m.movedAt = std::move(when);
    return m;
}

} // namespace tv
