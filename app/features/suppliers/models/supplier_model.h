#pragma once
// A supplier of the credit ledger, one row of `suppliers`, with its signed opening balance.
#include "core/utils/money.h"
#include "features/ledger/data/party_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct SupplierModel {
    std::optional<QString> id{};
    QString businessId{};
    QString name{};
    QString phoneNumber{};
    std::optional<QString> address{};
    std::optional<QString> photoUrl{};
    std::optional<QString> notes{};
    // Above 0 the business owes the supplier, below 0 the supplier owes the business.
    Money cachedBalance{};
    std::optional<QDateTime> lastTransactionDate{};
    std::optional<QDateTime> createdAt{};
    // Kept in the book but offered nowhere a party is chosen.
    bool isArchived = false;

    static PartyRows::Table table();

    static std::optional<SupplierModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // The seven keys a deleted supplier is kept by; no balance, no dates.
    QJsonObject toJson() const;
    LedgerParty toLedgerParty() const;

    bool operator==(const SupplierModel&) const = default;
};

} // namespace tv
