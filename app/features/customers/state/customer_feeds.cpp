/*
 * Forwards to the party ledger with the customer kind fixed. Nothing is stored here, so each call
 * returns the ledger's figures of that moment.
 */
#include "customer_feeds.h"

namespace tv {

QList<TransactionModel> customerTransactionsProvider(ProviderScope& scope, const QString& customerId)
{
    return partyLedgerProvider(scope).entries(PartyKind::customer, customerId);
}

Money customerBalanceProvider(ProviderScope& scope, const QString& customerId)
{
    return partyLedgerProvider(scope).balance(PartyKind::customer, customerId);
}

NetLedgerBalance businessNetBalanceProvider(ProviderScope& scope)
{
    return partyLedgerProvider(scope).netBalance(PartyKind::customer);
}

} // namespace tv
