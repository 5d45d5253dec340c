#pragma once
// What the basket line editor does with its fields: the texts it opens with, the rate a unit
// switch writes, and the line it answers. A field that does not read as a number falls back as
// the editor promises (quantity and rate keep what the line had, the discount becomes none).
#include "features/pos/state/cart_line_item.h"

#include <QtCore/QString>

namespace tv {

struct ProductModel;

namespace cart_line_edit {

// What the editor's fields hold when the cashier applies them.
struct Fields {
    QString quantity{};
    QString rate{};
    QString discount{};
    bool discountIsPercent = false;
    QString serial{};
    QString note{};
    QString unitName{};
    double unitMultiplier = 1;
};

// A quantity as a field shows it: no decimals when whole ("3"), else its shortest form ("2.5").
QString quantityText(double quantity);
// A rate as the rate field shows it: no decimals when whole ("600"), else two ("12.50").
QString rateText(Money rate);
// A plain real number, with one decimal at least ("12.0", "2.5").
QString plainRealText(double value);
// A discount above 0 as a plain real number ("5.0", "2.5"); empty for none.
QString discountText(double discount);

// The fields as the editor opens on the line.
Fields fieldsFor(const CartLineItem& line, const QString& tier, const ProductModel* product);
// The rate of the chosen unit: the tier price of the product (without one, the line's retail
// price) times the unit's multiplier.
Money unitRate(const CartLineItem& line, const QString& tier, const ProductModel* product, double multiplier);

// The line with the fields applied; everything the editor does not show stays as it was.
CartLineItem applied(const CartLineItem& line, const Fields& fields);
// The line with quantity 0, which the basket removes.
CartLineItem removed(const CartLineItem& line);

} // namespace cart_line_edit
} // namespace tv
