#include "entry_search_fill.h"

#include "features/ledger/data/entry_search.h"

#include "core/offline/trigram_search.h"

namespace tv::entry_search_fill {

namespace {

// Touched on the window's thread only.
bool g_running = false;

} // namespace

bool running()
{
    return g_running;
}

QCoro::Task<> run(AppContext& context)
{
    if (g_running)
        co_return;
    g_running = true;
    // The search reads the decisions themselves until it ends; the list's next read goes on.
    QCoro::Task<> fill = trigram_search::fillOnWorker(context, [](SqliteConnection& c) { return entry_search::fillBatch(c); },
                                                      QStringLiteral("Entry search fill error: "));
    co_await fill;
    g_running = false;
}

} // namespace tv::entry_search_fill
