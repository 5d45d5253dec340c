#pragma once
// The balances of every customer and supplier of the active business, and the totals of both
// kinds, read from the books by their aggregates on the database worker (ledger_groups): the
// party lists show these. While a read is under way (after a write of this device, a pull, a
// business switch) they show the ledger engine's figures over the stores' lists, which agree.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/ledger/services/party_ledger.h"

#include <memory>

namespace tv {

class ProviderScope;

// The engine over the book's groups: balanceOf and netBalance as over the whole lists.
using PartyBalances = std::shared_ptr<const PartyLedger>;

class PartyBalancesNotifier : public QueryNotifier<QueryState<PartyBalances>> {
    Q_OBJECT
public:
    PartyBalancesNotifier(ProviderScope& scope, QObject* parent = nullptr);

    // The figures the lists show now: the books' once read and current, else the engine's.
    const PartyLedger& balances() const;

private:
    ProviderScope& m_scope;
    bool m_readAgain = false;
};

PartyBalancesNotifier& partyBalancesProvider(ProviderScope& scope);

} // namespace tv
