#pragma once
// One money movement between the shop and a member of staff: salary paid, an advance, a bonus
// or a deduction, filed under the payroll month it belongs to.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct StaffPaymentModel {
    QString id{};
    QString businessId{};
    QString staffId{};
    QString staffName{};
    // "salary", "advance", "bonus" or "deduction".
    QString type = QStringLiteral("salary");
    Money amount{};
    // "yyyy-MM"; kept as read, never worked out again from the date.
    QString monthKey{};
    QString paymentMethod = QStringLiteral("Cash");
    QString notes{};
    QDateTime paymentDate{};
    QDateTime createdAt{};

    static std::optional<StaffPaymentModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    static std::optional<StaffPaymentModel> fromRow(const QVariantMap& row, QString* error = nullptr);
    QJsonObject toJson() const;

    // "Salary Paid", "Advance Taken", "Bonus / Overtime", "Deduction / Fine"; any other type as
    // stored. English: the screens pass it through translate().
    QString typeLabel() const;
};

} // namespace tv
