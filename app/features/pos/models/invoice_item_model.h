#pragma once
// One line of a saved bill. A positive quantity is a sold line, a negative one (with a negative
// total) a returned line written by an edit with returns; a line of quantity 0 counts nowhere.
#include "core/utils/money.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct InvoiceItemModel {
    QString id{};
    QString invoiceId{};
    std::optional<QString> productId{};
    double quantity = 1;
    Money unitPrice{};
    Money totalPrice{};
    std::optional<QString> productName{};
    std::optional<QString> unitName{};
    double unitMultiplier = 1;
    Money discountAmount{};
    Money taxAmount{};
    std::optional<QString> imeiSerial{};
    std::optional<QString> batchNumber{};
    // The product's variation the line sold (its id inside the product's variations).
    std::optional<QString> variationId{};
    int sortOrder = 0;

    bool isSold() const { return quantity > 0; }
    bool isReturned() const { return quantity < 0; }
    // Quantity times unit price, rounded to the paisa.
    Money lineValue() const { return unitPrice.times(quantity); }
    // What the line was charged, after its own discount (negative for a returned line): its
    // stored total; for a line stored without one, quantity times unit price.
    Money chargedAmount() const { return !totalPrice.isZero() ? totalPrice : lineValue(); }

    // A null product_name is taken from a joined `products` record's name. Fails (none, with
    // the offending key in *error) on a value of the wrong kind.
    static std::optional<InvoiceItemModel> fromJson(const QJsonObject& row, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const InvoiceItemModel&) const = default;
};

} // namespace tv
