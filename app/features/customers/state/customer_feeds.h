#pragma once
// The ledger figures of customers, read from the one ledger engine: a customer's entries (with
// those of the same person recorded as a supplier), balance,
// and the totals over all customers. Watchers follow partyLedgerProvider's changed().
#include "features/ledger/state/party_ledger_notifier.h"

namespace tv {

QList<TransactionModel> customerTransactionsProvider(ProviderScope& scope, const QString& customerId);
// Positive: the customer owes the business.
Money customerBalanceProvider(ProviderScope& scope, const QString& customerId);
NetLedgerBalance businessNetBalanceProvider(ProviderScope& scope);

} // namespace tv
