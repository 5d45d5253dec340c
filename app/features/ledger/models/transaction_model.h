#pragma once
// One party-ledger entry, a row of `transactions`, and the sign rule every balance, running
// balance and total of the system follows.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

// The coarse kind older records carry beside the entry type.
enum class TransactionType { credit, debit, income, expense };
enum class TransactionSubType { creditEntry, paymentReceived, debitEntry, paymentGiven };
enum class LedgerPaymentMethod { cash, bank, cheque, online, other };

QString toStoredText(TransactionType type);
QString toStoredText(TransactionSubType subType);
QString toStoredText(LedgerPaymentMethod method);
std::optional<TransactionType> typeFromText(const QString& text);
std::optional<TransactionSubType> subTypeFromText(const QString& text);
std::optional<LedgerPaymentMethod> ledgerPaymentMethodFromText(const QString& text);
// The entry type a bare type stands for: "income" is money got, "expense" money paid.
TransactionSubType defaultSubType(TransactionType type);
// The type written with an entry type.
TransactionType typeOf(TransactionSubType subType);

// The sign rule: plus for "credit_entry" and "payment_given", minus for "payment_received" and
// "debit_entry". A positive balance is what the party owes the business.
bool isPositive(TransactionSubType subType);
// The amount as it counts in a balance under the sign rule; the one place the sign is decided.
Money signedAmount(TransactionSubType subType, Money amount);
// "Credit Entry", "Payment Received", "Debit Entry", "Payment Given".
QString typeLabel(TransactionSubType subType);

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
    // Set by the application on a party's opening balance only; what the notes say never counts.
    bool isOpeningBalance = false;

    // The words an opening balance entry shows.
    static inline const QString kOpeningBalance = QStringLiteral("Opening Balance");

    Money signedAmount() const { return tv::signedAmount(subType, amount); }
    QString typeLabel() const { return tv::typeLabel(subType); }

    // Every key is optional: a missing or unknown entry type follows the type, a missing or
    // unknown payment method is "cash", a missing date is now. A value of the wrong kind (or a
    // date that is not ISO-8601) fails the read, its key in *error.
    static std::optional<TransactionModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    static std::optional<TransactionModel> fromRow(const QVariantMap& row, QString* error = nullptr);
    // The record as screens pass it on: no "created_at"; the opening-balance marker only when set.
    QJsonObject toJson() const;
    // The local row: toJson with "created_at".
    QVariantMap toRow() const;

    // What an edit changes; a field left out keeps its value, a set flag empties its field
    // whatever value is given. id, business, type, author and creation time never change.
    struct Changes {
        std::optional<Money> amount{};
        std::optional<TransactionSubType> subType{};
        std::optional<QString> notes{};
        std::optional<QString> description{};
        std::optional<LedgerPaymentMethod> paymentMethod{};
        std::optional<QDateTime> transactionDate{};
        std::optional<QString> customerId{};
        std::optional<QString> supplierId{};
        std::optional<QString> attachmentUrl{};
        bool clearCustomerId = false;
        bool clearSupplierId = false;
        bool clearAttachment = false;
    };
    TransactionModel copyWith(const Changes& changes) const;

    // The key that stands for an entry without an id wherever lists are de-duplicated.
    QString dedupeKey() const;

    bool operator==(const TransactionModel&) const = default;
};

} // namespace tv
