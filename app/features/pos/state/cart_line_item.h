#pragma once
// One line of the counter's basket, with the price arithmetic of a line. Its JSON form (camelCase
// keys) is what a held bill keeps of its lines.
#include "core/utils/money.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ProductModel;

// Every percentage is rounded once, where it is taken: half away from zero to the paisa (Money's
// one rule). A line's gross is its unit price times its quantity, rounded to the paisa; a percent
// line discount is that percentage of the rounded gross, rounded; the basket's figures are exact
// sums of these rounded line totals, so a bill adds up to the paisa exactly as it prints.
struct CartLineItem {
    QString lineKey{};
    QString productId{};
    std::optional<QString> variationId{};
    std::optional<QString> variationName{};
    QString name{};
    double quantity = 1;
    QString unitName = QStringLiteral("Pcs");
    double unitMultiplier = 1;
    Money retailUnitPrice{};
    Money wholesaleUnitPrice{};
    // A price typed for this line; replaces the tier price when set and not negative.
    std::optional<Money> customUnitPrice{};
    // A percent when isDiscountPercent, else an amount for the whole line (not per unit).
    double discount = 0;
    bool isDiscountPercent = false;
    double taxRate = 0;
    std::optional<QString> imeiSerial{};
    std::optional<QString> batchNumber{};
    std::optional<QString> note{};

    static QString keyOf(const QString& productId, const std::optional<QString>& variationId);

    // `product` is the line's product as the catalogue holds it now, or null when it is gone.
    Money effectiveUnitPrice(const QString& tier, const ProductModel* product) const;
    Money lineGross(const QString& tier, const ProductModel* product) const;
    Money lineDiscountAmount(const QString& tier, const ProductModel* product) const;
    // Gross less discount, never below zero.
    Money lineTotal(const QString& tier, const ProductModel* product) const;

    // A value of the wrong kind fails the read (none, the offending key in *error).
    static std::optional<CartLineItem> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const CartLineItem&) const = default;
};

} // namespace tv
