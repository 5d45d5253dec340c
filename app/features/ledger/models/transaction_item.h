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
    // What a bill line is charged, after its own discount, when that is not rate × quantity: a
    // basket line keeps the amount its customer saw, and its rate (that amount per unit, rounded)
    // is only shown. None: rate × quantity.
    std::optional<Money> charged{};
    // The line's own discount, already taken off `charged`.
    Money discount{};

    Money total() const { return charged ? *charged : rate.times(quantity); }
    // The line is charged `amount`: kept as its own figure only when rate × quantity makes another.
    void charge(Money amount) { charged = amount == rate.times(quantity) ? std::nullopt : std::optional<Money>(amount); }

    // "product_id", "name", "quantity", "rate", and "total" as computed now; "discount" when there
    // is one. A "total" other than rate × quantity reads back as the charged amount.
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
