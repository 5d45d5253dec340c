#pragma once
// The ledger figures of suppliers, read from the one ledger engine: a supplier's entries (with
// those of the same person recorded as a customer, counted the other way round), balance,
// and the totals over all suppliers.
#include "features/ledger/state/party_ledger_notifier.h"

namespace tv {

QList<TransactionModel> supplierTransactionsProvider(ProviderScope& scope, const QString& supplierId);
// Positive: the business owes the supplier.
Money supplierBalanceProvider(ProviderScope& scope, const QString& supplierId);
NetLedgerBalance suppliersNetBalanceProvider(ProviderScope& scope);

} // namespace tv
