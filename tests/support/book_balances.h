#pragma once
// A party's balance, rows and the totals of both kinds read straight from the active business's
// books as the party lists read them, for tests that check a figure right after a write: the
// party stores hold no balances of their own.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "features/ledger/data/ledger_figures.h"
#include "features/ledger/data/party_feed.h"
#include "support/test_app.h"

namespace tv::test {

inline QString activeBusiness()
{
    return run(AppContext::current().service<BusinessService>().getActiveBusinessId());
}

inline party_feed::Feed bookFeed(PartyKind kind, const QString& id)
{
    return party_feed::read(AppContext::current().service<OfflineDatabase>().connection(), activeBusiness(), kind, id, Clock::instance().now());
}

inline Money bookBalance(PartyKind kind, const QString& id)
{
    return bookFeed(kind, id).balance;
}

inline ledger_figures::PartyTotals bookTotals()
{
    return ledger_figures::partyTotals(AppContext::current().service<OfflineDatabase>().connection(), activeBusiness());
}

} // namespace tv::test
