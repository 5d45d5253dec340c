#pragma once
// A test that wrote parties or entries waits for the lists' balances to be read back from the
// books: they follow the writes a read later, not at once.
#include "features/parties/state/party_balances_notifier.h"
#include "support/book_balances.h"
#include "support/test_app.h"

namespace tv::test {

// true once the lists' totals of both kinds agree with the books' as they are now.
inline bool waitForPartyBalances(ProviderScope& scope)
{
    return waitUntil([&] {
        const PartyLedger* read = partyBalancesProvider(scope).balances();
        if (!read || partyBalancesProvider(scope).state().isLoading())
            return false;
        const ledger_figures::PartyTotals books = bookTotals();
        return read->netBalance(PartyKind::customer) == books.customers && read->netBalance(PartyKind::supplier) == books.suppliers;
    });
}

} // namespace tv::test
