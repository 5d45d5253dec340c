#pragma once
// One component of a combo product: which product, and how many of it one combo holds; an element
// of the product's `combo_items_json` array.
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ProductComboItem {
    QString productId{};
    QString name{};
    double quantity = 1;
    QString unit = QStringLiteral("Pcs");

    // A quantity that is not a number fails the read (none, the key in *error).
    static std::optional<ProductComboItem> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const ProductComboItem&) const = default;
};

} // namespace tv
