#pragma once
// What the detailed party statement prints of one party: who it is, its balance as the party
// lists show it, and its ledger rows newest first with the running balance after each.
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct PartyStatementParty {
    QString id{};
    QString type{}; // "Customer", "Supplier", "Bank"; empty reads as a customer
    std::optional<QString> photoUrl{};
    QString name{};
    QString phone{};
    // Under the party's own sign: a supplier's positive balance is what the business owes.
    Money balance{};
    QList<LedgerRow> transactions{};
    std::optional<QByteArray> photoBytes{};

    bool isSupplier() const { return type == QLatin1String("Supplier"); }
    // The balance as what the party owes the business.
    Money owedToBusiness() const;
};

} // namespace tv
