#pragma once
// The rules of the stock item picker, apart from its widgets: which products a search lists, the
// stock badge, the texts a picked product fills in, reading quantity and rate, the line total,
// and the item line a valid choice makes.
#include "features/ledger/models/transaction_item.h"
#include "features/products/models/product_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv::stock_item_line {

// Every product whose lower-cased name contains the (lower-cased, untrimmed) query, in the
// store's order; all of them for an empty query. Inactive and sold-out products are listed too.
QList<ProductModel> filtered(const QList<ProductModel>& products, const QString& lowerQuery);

enum class StockLevel { out, low, fine };
// Out at 0 or less, low up to the product's low-stock threshold, fine above it.
StockLevel stockLevel(const ProductModel& product);

// A figure cut toward zero to a whole number, as text ("7" for 7.9).
QString wholeNumber(double value);
// The rate a picked product starts with: its selling price with its paisas ("149.75", "500").
QString rateText(Money price);

// A quantity as typed; anything that is not a plain finite decimal number (grouping commas
// included) counts as 0.
double readQuantity(const QString& text);
// A rate as typed, to the paisa; anything else counts as 0.
Money readRate(const QString& text);

// "Rs 1,000": the line total in whole rupees with thousands grouped.
QString totalText(const QString& quantityText, const QString& rateText);

// The item line, or none when the name is blank or the quantity or the rate is not above 0.
std::optional<TransactionItem> itemFor(const std::optional<ProductModel>& product, bool custom, const QString& typedName,
                                       const QString& quantityText, const QString& rateText);

} // namespace tv::stock_item_line
