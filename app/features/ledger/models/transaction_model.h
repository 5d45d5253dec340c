#pragma once
// One party-ledger entry, a row of `transactions`, and the sign rule every party balance follows.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

enum class TransactionType { credit, debit };
enum class TransactionSubType { creditEntry, paymentReceived, debitEntry, paymentGiven };
enum class LedgerPaymentMethod { cash, bank, cheque, online, other };

QString toStoredText(TransactionType type);
QString toStoredText(TransactionSubType subType);
QString toStoredText(LedgerPaymentMethod method);
std::optional<TransactionSubType> subTypeFromText(const QString& text);
// The sub type a bare type stands for, and the type of a sub type.
TransactionSubType defaultSubType(TransactionType type);
TransactionType typeOf(TransactionSubType subType);

// Plus for "credit_entry" and "payment_given", minus for "payment_received" and "debit_entry".
bool isPositive(TransactionSubType subType);

struct TransactionModel {
    QString id{};
    QString businessId{};
    std::optional<QString> customerId{};
    std::optional<QString> supplierId{};
    Money amount{};
    TransactionType type = TransactionType::credit;
    TransactionSubType subType = TransactionSubType::creditEntry;
    LedgerPaymentMethod paymentMethod = LedgerPaymentMethod::cash;
    std::optional<QString> notes{};
    std::optional<QString> description{};
    std::optional<QString> attachmentUrl{};
    QDateTime transactionDate{};
    std::optional<QString> createdBy{};
    std::optional<QDateTime> createdAt{};

    static inline const QString kOpeningBalance = QStringLiteral("Opening Balance");

    // The amount with the sign of the balance rule.
    Money signedAmount() const { return isPositive(subType) ? amount : -amount; }
    // Notes or description naming the opening balance (exact letter case).
    bool isOpeningBalance() const;

    // A missing or unknown sub type follows the type; "cash" for a missing method; the date must
    // be ISO-8601. A value of the wrong kind fails the read, its key in *error.
    static std::optional<TransactionModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    static std::optional<TransactionModel> fromRow(const QVariantMap& row, QString* error = nullptr);
    QJsonObject toJson() const;
    QVariantMap toRow() const;

    bool operator==(const TransactionModel&) const = default;
};

} // namespace tv
