/*
 * Reads a partner's capital movement from a row, writes it back, and works out its direction and
 * label. The sign is not stored separately: signedAmount derives it from transactionType, asking
 * isCredit first and then testing the two debit types. Type texts are compared exactly, letter
 * case included, so the stored spelling decides both the sign and the label.
 */
#include "capital_transaction_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

namespace tv {

using namespace partnership_rows;

CapitalTransactionModel CapitalTransactionModel::fromMap(const QVariantMap& row)
{
    CapitalTransactionModel t;
    readPartnerKeys(row, t);
    // The default is a credit type, so signedAmount counts a row with no type as plus its amount.
    t.transactionType = text(row, "transaction_type", QStringLiteral("additional_investment"));
    t.amount = money(row, "amount");
    t.balanceAfter = money(row, "balance_after");
    t.paymentMethod = text(row, "payment_method", QStringLiteral("cash"));
    t.referenceNo = optionalText(row, "reference_no");
    t.narration = optionalText(row, "narration");
    t.transactionDate = dateTime(row, "transaction_date");
    t.createdAt = dateTime(row, "created_at");
    return t;
}

QVariantMap CapitalTransactionModel::toMap() const
{
    QVariantMap map = partnerKeys(*this);
    // The partner columns and these share no key, so the merge overwrites nothing; a key added to
    // both would take the value given here.
    map.insert(QVariantMap{
        {QStringLiteral("transaction_type"), transactionType},
        {QStringLiteral("amount"), moneyValue(amount)},
        {QStringLiteral("balance_after"), moneyValue(balanceAfter)},
        {QStringLiteral("payment_method"), paymentMethod},
        {QStringLiteral("reference_no"), textValue(referenceNo)},
        {QStringLiteral("narration"), textValue(narration)},
        {QStringLiteral("transaction_date"), isoText(transactionDate)},
        {QStringLiteral("created_at"), isoText(createdAt)},
    });
    return map;
}

bool CapitalTransactionModel::isCredit() const
{
    return transactionType == QLatin1String("initial_investment") || transactionType == QLatin1String("additional_investment")
        || transactionType == QLatin1String("profit_credit");
}

Money CapitalTransactionModel::signedAmount() const
{
    if (isCredit())
        return amount;
    // An amount of 500.00 gives -500.00 for "withdrawal", while "profit_credit" has already
    // returned +500.00 above.
    if (transactionType == QLatin1String("withdrawal") || transactionType == QLatin1String("loss_debit"))
        return -amount;
    return {};
}

QString CapitalTransactionModel::typeLabel() const
{
    if (transactionType == QLatin1String("initial_investment"))
        return QStringLiteral("Initial Investment");
    if (transactionType == QLatin1String("additional_investment"))
        return QStringLiteral("Additional Capital");
    if (transactionType == QLatin1String("withdrawal"))
        return QStringLiteral("Capital Withdrawal");
    if (transactionType == QLatin1String("profit_credit"))
        return QStringLiteral("Profit Allocation");
    if (transactionType == QLatin1String("loss_debit"))
        return QStringLiteral("Loss Absorption");
    return transactionType;
}

} // namespace tv
