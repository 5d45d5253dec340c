/*
 * Answers ledger questions about suppliers by asking the scope's party ledger with
 * PartyKind::supplier; nothing is computed or kept here, so the figures are the ledger's own.
 */
#include "supplier_feeds.h"

namespace tv {

QList<TransactionModel> supplierTransactionsProvider(ProviderScope& scope, const QString& supplierId)
{
    return partyLedgerProvider(scope).entries(PartyKind::supplier, supplierId);
}

Money supplierBalanceProvider(ProviderScope& scope, const QString& supplierId)
{
    return partyLedgerProvider(scope).balance(PartyKind::supplier, supplierId);
}

NetLedgerBalance suppliersNetBalanceProvider(ProviderScope& scope)
{
    return partyLedgerProvider(scope).netBalance(PartyKind::supplier);
}

} // namespace tv
