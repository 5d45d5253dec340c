#pragma once
// One amount received against a plan: its advance ("ADV-" receipt) or an installment payment
// ("REC-" receipt). The JSON keys are the columns of the local and backend `installment_payments`.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct InstallmentPaymentRecord {
    static inline const QString kAdvancePrefix = QStringLiteral("ADV-");
    static inline const QString kReceiptPrefix = QStringLiteral("REC-");

    QString id{};
    QString businessId{};
    QString installmentId{};
    Money amountPaid{};
    QString paymentMethod = QStringLiteral("cash");
    QString receiptNumber{};
    std::optional<QString> notes{};
    // The creation time of an advance; the chosen payment date of an installment payment.
    QDateTime createdAt{};

    static std::optional<InstallmentPaymentRecord> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    QVariantMap toRow() const;
};

} // namespace tv
