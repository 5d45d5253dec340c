#pragma once
// The ledger store's whole list for a test that looks at it: the store reads none until a reader
// asks, so the first look asks, and each look answers whether the list has been read.
#include "core/utils/async.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"

namespace tv::test {

inline bool ledgerListed(TransactionNotifier& store = transactionsProvider())
{
    if (!store.listsWhole())
        startDetached(store.loadTransactions());
    return store.state().loaded();
}

// The same for the cash book's store, which reads no entry either until a reader asks.
inline bool cashListed(CashEntryNotifier& store = cashEntryProvider())
{
    if (!store.listsWhole())
        startDetached(store.loadEntries());
    return store.state().loaded();
}

} // namespace tv::test
