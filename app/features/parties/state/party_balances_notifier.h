#pragma once
// The balances of every customer and supplier of the active business, and the totals of both
// kinds, read from the books by their aggregates on the database worker (ledger_groups): the
// party lists show these. Read again after this device's writes to the entries or the parties,
// and on rows of those tables pulled from the backend; while it reads again the last answer
// stays; before the first answer of a business there are none.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/ledger/services/party_ledger.h"

#include <memory>

namespace tv {

class BookStoreWatch;
class ProviderScope;

// The engine over the book's groups: balanceOf and netBalance as over the whole lists.
using PartyBalances = std::shared_ptr<const PartyLedger>;

class PartyBalancesNotifier : public QueryNotifier<QueryState<PartyBalances>> {
    Q_OBJECT
public:
    PartyBalancesNotifier(ProviderScope& scope, QObject* parent = nullptr);

    // The figures the books gave last for the active business; none before its first answer.
    const PartyLedger* balances() const;

private:
    BookStoreWatch* m_watch = nullptr;
};

PartyBalancesNotifier& partyBalancesProvider(ProviderScope& scope);

// The stores whose writes change a party's entries or balance: the entries' and both parties'.
bool isPartyBookStore(QObject* store);

} // namespace tv
