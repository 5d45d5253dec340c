#pragma once
// One variation of a product (a size, a colour) with its own codes, prices and stock; an element
// of the product's `variations_json` array.
#include "core/utils/money.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ProductVariation {
    QString id{};
    QString name{};
    std::optional<QString> sku{};
    std::optional<QString> barcode{};
    Money purchasePrice{};
    Money sellingPrice{};
    Money wholesalePrice{};
    double stockQuantity = 0;

    // Texts are taken in their text form (a numeric SKU reads as its digits); a price or stock
    // that is not a number fails the read (none, the key in *error).
    static std::optional<ProductVariation> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const ProductVariation&) const = default;
};

} // namespace tv
