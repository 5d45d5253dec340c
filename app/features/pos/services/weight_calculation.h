#pragma once
// The arithmetic of the weight calculator: which product it opens on, and how the rate, the
// weight and the amount follow one another. Amounts are exact to the paisa; a weight is shown
// with three decimals, an amount with two.
#include "features/products/models/product_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv::weight_calculation {

// The quick weights, in the order they are offered.
inline constexpr double kPresets[] = {0.25, 0.5, 1.0, 2.0, 5.0};

// The first product sold by weight or volume (a sale unit containing "kg", "gram" or "lit", in
// any case), else the first; -1 for an empty list.
int defaultProductIndex(const QList<ProductModel>& products);
// The product's rate at the tier, written whole (halves upwards: 12.5 gives "13").
QString rateText(const ProductModel& product, const QString& tier);
// A preset as its chip and the weight field write it: at least one decimal ("0.25", "1.0").
QString presetText(double weight);

// A field's number: its trimmed text, 0 when it does not read as a finite number.
double readNumber(const QString& text);
// The amount the weight costs at the rate ("180.00"), or empty unless both are above 0.
QString amountFor(const QString& weightText, const QString& rateText);
// The weight the amount buys at the rate ("0.833"), or empty unless both are above 0.
QString weightFor(const QString& amountText, const QString& rateText);
// The weight to add to the basket: above 0, else none.
std::optional<double> weightToAdd(const QString& weightText);

} // namespace tv::weight_calculation
