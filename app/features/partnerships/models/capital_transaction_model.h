#pragma once
// One movement of a partner's capital ledger, with the partner's balance just after it. The map
// keys are the columns of `partnership_capital_transactions`.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct CapitalTransactionModel {
    QString id{};
    QString partnershipId{};
    QString partnerId{};
    QString partnerName{};
    QString businessId{};
    // "initial_investment", "additional_investment", "withdrawal", "profit_credit" or "loss_debit".
    QString transactionType = QStringLiteral("additional_investment");
    // 0 or more; the type gives the direction.
    Money amount{};
    Money balanceAfter{};
    // "cash" by hand, the partner's own method for the opening row, "profit_account" for a
    // distribution's rows.
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> referenceNo{};
    std::optional<QString> narration{};
    QDateTime transactionDate{};
    QDateTime createdAt{};

    static CapitalTransactionModel fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    // The three credit types.
    bool isCredit() const;
    // The movement's signed effect on the balance: + for a credit type, - for "withdrawal" and
    // "loss_debit", 0 for any other type.
    Money signedAmount() const;
    // English ("Initial Investment", …; any other type as stored): screens pass it through translate().
    QString typeLabel() const;
};

} // namespace tv
