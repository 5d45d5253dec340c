#include "bill_search_fill.h"

#include "features/bill_book/data/bill_search.h"

#include "core/offline/trigram_search.h"

namespace tv::bill_search_fill {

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
    // The search keeps reading the bills themselves until it ends; the next opening of the book goes on.
    QCoro::Task<> fill = trigram_search::fillOnWorker(context, [](SqliteConnection& c) { return bill_search::fillBatch(c); },
                                                      QStringLiteral("Bill search fill error: "));
    co_await fill;
    g_running = false;
}

} // namespace tv::bill_search_fill
