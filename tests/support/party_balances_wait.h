#pragma once
// A test that wrote parties or entries waits for the lists' balances to be read back from the
// books: they follow the writes a read later, not at once.
#include "features/ledger/state/party_ledger_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "support/test_app.h"

namespace tv::test {

// true once the books' totals of both kinds agree with the ledger engine's over the stores.
inline bool waitForPartyBalances(ProviderScope& scope)
{
    return waitUntil([&] {
        const PartyLedger* read = partyBalancesProvider(scope).balances();
        const PartyLedgerNotifier& engine = partyLedgerProvider(scope);
        return read && read->netBalance(PartyKind::customer) == engine.netBalance(PartyKind::customer)
            && read->netBalance(PartyKind::supplier) == engine.netBalance(PartyKind::supplier);
    });
}

} // namespace tv::test
