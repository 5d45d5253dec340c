#pragma once
// How a product gets onto a bill written by hand: the line's name (with its variation), its rate
// for the bill's price tier, the merge with an equal line and the stock limit, decided without
// widgets. The bill's lines are TransactionItems; an equal line is one with the same product id
// and name.
#include "features/ledger/models/transaction_item.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct PosSettingsModel;
struct ProductModel;
struct ProductVariation;

// "Shirt (Red XL)" for a variation, else the product's name.
QString newBillLineName(const ProductModel& product, const ProductVariation* variation);

// The rate of a new line: a variation's wholesale price when the tier is "wholesale" and that
// price is above 0, else its selling price; a product's price for the tier.
Money newBillLineRate(const ProductModel& product, const ProductVariation* variation, const QString& tier);

// What adding some units of a product to the bill comes to.
struct NewBillAddition {
    enum class Outcome { added, stockLimit };
    Outcome outcome = Outcome::added;
    // added: the line to put at `index`, or to append when index is -1.
    TransactionItem line{};
    qsizetype index = -1;
    // stockLimit: what the product (or variation) has, its fraction cut off, never below 0.
    double stockLeft = 0;
    // added with the settings' sound on: the screen clicks.
    bool beep = false;
};

// An equal line keeps its rate and gains the units, also after the tier was switched. With
// negative stock not allowed, a product that is not a service is held to its stock (a
// variation to its own), counting the units of the equal line: an empty or overdrawn stock
// allows nothing.
NewBillAddition addProductToBill(const QList<TransactionItem>& items, const ProductModel& product, const ProductVariation* variation,
                                 double quantity, const QString& tier, const PosSettingsModel& settings);

// "Stock limit reached for <line name> (<stock left> in stock)", in the screen's language.
QString newBillStockLimitText(const QString& lineName, double stockLeft);

} // namespace tv
