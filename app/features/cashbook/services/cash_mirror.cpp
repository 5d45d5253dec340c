/*
 * Translates between a ledger entry and the cash entry for the same money, from the arguments
 * alone. cashEntryOf() takes its direction from directionOf(), and ledgerSubTypeOf() goes the
 * other way. The two ways are not exact inverses: a supplier's paymentReceived reads as money in,
 * but a supplier's money in becomes creditEntry.
 */
#include "cash_mirror.h"

namespace tv::cash_mirror {

namespace {

bool names(const std::optional<QString>& party)
{
    return party && !party->trimmed().isEmpty();
}

} // namespace

// The customer is tested first, so an entry naming both parties follows the customer rule. For a
// named party, a type not listed in its branch counts as money out, such as a customer's
// creditEntry.
CashDirection directionOf(const TransactionModel& t)
{
    bool in = false;
    if (names(t.customerId))
        in = t.subType == TransactionSubType::paymentReceived;
    else if (names(t.supplierId))
        in = t.subType == TransactionSubType::creditEntry || t.subType == TransactionSubType::paymentReceived;
    else
        // What the business got raises no balance; what it gave out (credit, payment given) does.
        in = !isPositive(t.subType);
    return in ? CashDirection::cashIn : CashDirection::cashOut;
}

CashEntryModel cashEntryOf(const TransactionModel& t, const QDateTime& now)
{
    CashEntryModel c;
    c.id = t.id;
    c.businessId = t.businessId;
    c.direction = directionOf(t);
    c.amount = t.amount;
    if (t.customerId) {
        c.category = c.isCashIn() ? QStringLiteral("Payment Received") : QStringLiteral("Sales");
        c.partyType = CashEntryModel::kCustomer;
        c.partyId = t.customerId;
    } else if (t.supplierId) {
        c.category = QStringLiteral("Purchase");
        c.partyType = CashEntryModel::kSupplier;
        c.partyId = t.supplierId;
    } else {
        c.category = QStringLiteral("Transaction");
    }
    c.description = t.notes && !t.notes->isEmpty() ? t.notes : t.description;
    if (t.attachmentUrl && !t.attachmentUrl->startsWith(QLatin1String("data:")))
        c.attachmentUrl = t.attachmentUrl;
    c.entryDate = t.transactionDate;
    // The copy is stamped with the caller's time, while entryDate above keeps the day of the
    // ledger entry.
    c.createdAt = now;
    return c;
}

TransactionSubType ledgerSubTypeOf(const QString& partyType, CashDirection direction)
{
    const bool in = direction == CashDirection::cashIn;
    if (partyType == CashEntryModel::kCustomer)
        return in ? TransactionSubType::paymentReceived : TransactionSubType::creditEntry;
    if (partyType == CashEntryModel::kSupplier)
        return in ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
    // Reached for a party type that is neither customer nor supplier, so an unknown type is
    // treated like a bank.
    return in ? TransactionSubType::paymentReceived : TransactionSubType::debitEntry;
}

} // namespace tv::cash_mirror
