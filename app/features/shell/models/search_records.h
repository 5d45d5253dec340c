#pragma once
// What the global search reads of the customers and the ledger entries the stores hold.
#include "core/utils/money.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct SearchCustomer {
    QString id{};
    QString name{};
    QString phoneNumber{};
};

struct SearchEntry {
    std::optional<QString> customerId{};
    Money amount{};
    QString subType{}; // "credit_entry", "payment_given", ...
    std::optional<QString> notes{};
    QDate transactionDate{};

    // Credit given and payments made raise what the customer owes.
    bool isPositive() const;
    // The amount rounded to a whole rupee, as the search matches and shows it.
    QString wholeAmountText() const;
};

} // namespace tv
