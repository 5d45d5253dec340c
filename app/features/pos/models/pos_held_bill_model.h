#pragma once
// A basket parked at the counter to serve the next customer, resumed later on this device or
// another counter of the business. Its lines are kept as the JSON text of the basket's lines.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct PosHeldBillModel {
    QString id{};
    QString businessId{};
    std::optional<QString> holdNumber{};
    std::optional<QString> referenceNote{};
    std::optional<QString> customerId{};
    std::optional<QString> customerName{};
    QString priceTier = QStringLiteral("retail");
    QString itemsJson = QStringLiteral("[]");
    Money discount{};
    Money taxAmount{};
    Money otherCharges{};
    Money totalAmount{};
    std::optional<QString> cashierId{};
    std::optional<QString> cashierName{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // Texts are taken in their text form (a numeric id reads as its digits); a time that is
    // absent or no date is the time of reading. A value of the wrong kind fails the read.
    static std::optional<PosHeldBillModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const PosHeldBillModel&) const = default;
};

} // namespace tv
