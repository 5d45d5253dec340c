#pragma once
// One booked change of a product's stock: a row of `stock_movements`, written once and never
// edited. Its quantity is in the unit it names; the stock moved by exactly the difference between
// its previous and new stock, which is what the backend adds up across counters.
#include "stock_kinds.h"

#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ProductModel;

struct StockMovement {
    QString id{};
    QString businessId{};
    QString productId{};
    StockDirection direction = StockDirection::stockIn;
    double quantity = 0;
    StockReference referenceType = StockReference::manual;
    // A document's UUID; none for anything else.
    std::optional<QString> referenceId{};
    std::optional<Money> unitCost{};
    StockReason reason = StockReason::manual;
    std::optional<QString> unitName{};
    std::optional<QString> batchNumber{};
    double previousStock = 0;
    double newStock = 0;
    std::optional<QString> notes{};
    std::optional<QDateTime> movedAt{};
    // The variation of the product whose stock moves with it (its id inside the product's
    // variations); none for the product alone.
    std::optional<QString> variationId{};
    // Joined from the backend's products when the history comes from there.
    std::optional<QString> productName{};

    // +quantity in, -quantity out.
    double signedQuantity() const { return direction == StockDirection::stockIn ? quantity : -quantity; }

    // A value of the wrong kind fails the read (none, the key in *error).
    static std::optional<StockMovement> fromJson(const QJsonObject& row, QString* error = nullptr);
    // The 15 columns of the table, in order, and the variation's only when there is one: a row
    // without one is what it always was, to any server.
    QJsonObject toJson() const;

    // The opening stock of a new product, booked at its creation time.
    static StockMovement opening(const ProductModel& product, QString id);
    // A bulk update that moved the stock from `before` to `after`.
    static StockMovement bulkUpdate(const ProductModel& before, const ProductModel& after, QString id, QDateTime when);

    bool operator==(const StockMovement&) const = default;
};

} // namespace tv
