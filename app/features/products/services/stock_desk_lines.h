#pragma once
// The lines the desktop stock view writes about a product and its movements: amounts as the
// symbol, a blank and the whole amount grouped by thousands; stock as "<quantity> Items".
#include "features/products/models/product_model.h"
#include "features/products/models/stock_movement.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv::stock_desk {

// "Rs. 1,400": rounded to the whole amount.
QString amount(const QString& symbol, Money value);
// "12 Items", "2.50 Items", "-3 Items" (a negative number isolated left to right): a fraction
// of a unit is not rounded away.
QString itemsText(double quantity);
bool isLow(const ProductModel& product);
// "Purchase: Rs. 200 • Selling: Rs. 250", with " • Wholesale: Rs. 230" when there is one.
QString priceLine(const ProductModel& product, const QString& symbol);
// "SKU: A1 • Code: 123 • Cat: Rice • Sub-Cat: … • Brand: … • Rack: …", only the fields that are
// set; none when no field but the barcode is.
std::optional<QString> attributeLine(const ProductModel& product);
// The note in the language (see stockNoteText), or what the direction did when there is none.
QString movementNotes(const StockMovement& movement);
// "17 Dec 2026 • 09:05 AM" in local time; a movement without a time shows `now`.
QString movementTime(const StockMovement& movement, const QDateTime& now);
// "+2 Items" in, "-2 Items" out, the signed number isolated left to right.
QString movementQuantity(const StockMovement& movement);

} // namespace tv::stock_desk
