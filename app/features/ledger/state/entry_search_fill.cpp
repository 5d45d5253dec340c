#include "entry_search_fill.h"

#include "features/ledger/data/entry_search.h"

#include "core/offline/trigram_search.h"

namespace tv::entry_search_fill {

namespace {

// The search reads the decisions themselves until it ends; the list's next read goes on.
trigram_search::Fill g_fill{[](SqliteConnection& c) { return entry_search::fillBatch(c); }, QStringLiteral("Entry search fill error: ")};

} // namespace

bool running()
{
    return g_fill.running;
}

QCoro::Task<> run(AppContext& context)
{
    return trigram_search::runOnce(context, g_fill);
}

} // namespace tv::entry_search_fill
