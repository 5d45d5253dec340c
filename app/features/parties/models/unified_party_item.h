#pragma once
// One customer, supplier or bank account in the shape of the party hub's list.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

enum class PartyItemType { customer, supplier, bank };

enum class PartyFilterType { all, receivable, payable, settled, good, neutral, bad };
enum class PartySortType { recent, highAmount, nameAZ, oldest, lowAmount, nameZA };

struct UnifiedPartyItem {
    QString id{};
    QString name{};
    QString phone{};
    PartyItemType type = PartyItemType::customer;
    Money balance{};
    QDateTime createdAt{};
    double riskScore = 100;
    std::optional<QString> bankCode{};
    std::optional<QString> photoUrl{};
    // False while the books' balances are not read yet: the balance is unknown, not zero.
    bool balanceRead = true;

    // "Customer", "Supplier" or "Bank".
    QString typeText() const;
    // "/customers/<id>", "/suppliers/<id>" or "/banks/<id>".
    QString route() const;
    // Money the business will get from this party (a supplier's negative balance).
    bool isReceivable() const;
    bool isPayable() const;
    bool passes(PartyFilterType filter) const;

    bool operator==(const UnifiedPartyItem&) const = default;
};

} // namespace tv
