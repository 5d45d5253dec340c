#pragma once
// One cash-book entry: money that entered or left the till, a row of `cash_entries`. An entry
// linked to a customer, supplier or bank has a ledger entry under the same id.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

enum class CashDirection { cashIn, cashOut };

QString toStoredText(CashDirection direction);
std::optional<CashDirection> cashDirectionFromText(const QString& text);

struct CashEntryModel {
    static inline const QString kCustomer = QStringLiteral("customer");
    static inline const QString kSupplier = QStringLiteral("supplier");
    static inline const QString kBank = QStringLiteral("bank");

    QString id{};
    QString businessId{};
    CashDirection direction = CashDirection::cashIn;
    // Never signed: the direction gives the sign.
    Money amount{};
    std::optional<QString> category{};
    // "customer", "supplier" or "bank".
    std::optional<QString> partyType{};
    std::optional<QString> partyId{};
    // The user's note with the party and category tags behind it.
    std::optional<QString> description{};
    std::optional<QString> attachmentUrl{};
    QDateTime entryDate{};
    QDateTime createdAt{};

    bool isCashIn() const { return direction == CashDirection::cashIn; }
    // Plus for money in, minus for money out.
    Money signedAmount() const { return isCashIn() ? amount : -amount; }

    // id, business_id, direction and amount are required; a missing date is now, a date-only
    // text is midnight of that day. A value of the wrong kind fails the read, its key in *error.
    static std::optional<CashEntryModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    static std::optional<CashEntryModel> fromRow(const QVariantMap& row, QString* error = nullptr);
    // The eleven keys, absent values as null; "entry_date" as "yyyy-MM-dd".
    QJsonObject toJson() const;
    QVariantMap toRow() const { return toJson().toVariantMap(); }

    struct Changes {
        CashDirection direction = CashDirection::cashIn;
        Money amount{};
        QDateTime entryDate{};
        std::optional<QString> category{};
        std::optional<QString> description{};
        std::optional<QString> partyType{};
        std::optional<QString> partyId{};
        std::optional<QString> attachmentUrl{};
        bool clearParty = false;
        bool clearAttachment = false;
    };
    // Direction, amount and date always change; the rest keep their value when not given.
    CashEntryModel copyWith(const Changes& changes) const;

    bool operator==(const CashEntryModel&) const = default;
};

} // namespace tv
