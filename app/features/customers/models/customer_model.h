#pragma once
// A customer of the credit ledger, one row of `customers`, with its signed opening balance.
#include "core/utils/money.h"
#include "features/ledger/data/party_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct CustomerModel {
    std::optional<QString> id{};
    QString businessId{};
    QString name{};
    QString phoneNumber{};
    std::optional<QString> address{};
    std::optional<QString> cnic{};
    std::optional<QString> photoUrl{};
    std::optional<QString> notes{};
    Money creditLimit{};
    double riskScore = 100;
    // Above 0 the customer owes the shop, below 0 the shop owes the customer.
    Money cachedBalance{};
    bool isArchived = false;
    std::optional<QDateTime> lastTransactionDate{};
    std::optional<QDateTime> createdAt{};

    static constexpr double kNewCreditLimit = 100000;
    static PartyRows::Table table();

    // Texts of the wrong kind and dates that are not ISO-8601 fail the whole read.
    static std::optional<CustomerModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // Twelve keys; the two dates are never written.
    QJsonObject toJson() const;
    LedgerParty toLedgerParty() const;

    bool operator==(const CustomerModel&) const = default;
};

} // namespace tv
