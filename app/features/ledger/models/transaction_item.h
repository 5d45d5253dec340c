#pragma once
// One item line of a ledger entry or a bill. Item lines have no rows of their own: an entry saved
// with items holds their JSON list (the items text) in its description.
#include "core/utils/money.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct TransactionItem {
    // None or empty for a custom item.
    std::optional<QString> productId{};
    QString name{};
    double quantity = 0;
    Money rate{};

    Money total() const { return rate.times(quantity); }

    // "product_id", "name", "quantity", "rate", and "total" as computed now.
    QJsonObject toJson() const;
    // A line without a name, quantity or rate of the right kind is not an item line.
    static std::optional<TransactionItem> fromJson(const QJsonObject& json);

    // The items text of a list, and the list an items text holds; none when the text is not one
    // (free words in a description).
    static QString itemsText(const QList<TransactionItem>& items);
    static std::optional<QList<TransactionItem>> fromItemsText(const QString& text);

    bool operator==(const TransactionItem&) const = default;
};

} // namespace tv
