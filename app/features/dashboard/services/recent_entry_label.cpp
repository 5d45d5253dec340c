#include "recent_entry_label.h"

#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/entry_detail_texts.h"
#include "features/ledger/services/ledger_totals.h"

namespace tv::recent_entry_label {

namespace {

bool named(const std::optional<QString>& id)
{
    return id && !id->isEmpty();
}

QString customerText(TransactionSubType subType)
{
    switch (subType) {
    case TransactionSubType::creditEntry: return QStringLiteral("Credit Sale");
    case TransactionSubType::paymentReceived: return QStringLiteral("Payment Received");
    // Goods or credit given back without money, as a sales return books it.
    case TransactionSubType::debitEntry: return QStringLiteral("Sales Return");
    case TransactionSubType::paymentGiven: return QStringLiteral("Payment Given");
    }
    return {};
}

// A supplier's entry by its effect on what the business owes them, as its ledger column says:
// owed less is money paid to them, owed more is goods (or money) got from them.
QString supplierText(TransactionSubType subType)
{
    switch (subType) {
    case TransactionSubType::creditEntry: return QStringLiteral("Purchase");
    case TransactionSubType::paymentGiven: return QStringLiteral("Payment Received");
    case TransactionSubType::debitEntry:
    case TransactionSubType::paymentReceived: return QStringLiteral("Payment Made");
    }
    return {};
}

} // namespace

RecentEntryLabel of(const TransactionModel& entry)
{
    RecentEntryLabel label;
    label.gave = entry_detail::gave(entry);
    // The ledger's own rule: an entry that names a supplier only is the supplier's.
    if (named(entry.supplierId) && !named(entry.customerId))
        label.description = supplierText(entry.subType);
    else if (named(entry.customerId))
        label.description = customerText(entry.subType);
    else
        label.description = ledger_totals::isMoneyIn(entry) ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
    return label;
}

} // namespace tv::recent_entry_label
