#include "bill_search_fill.h"

#include "features/bill_book/data/bill_search.h"

#include "core/offline/trigram_search.h"

namespace tv::bill_search_fill {

namespace {

// The search keeps reading the bills themselves until it ends; the next opening of the book goes on.
trigram_search::Fill g_fill{[](SqliteConnection& c) { return bill_search::fillBatch(c); }, QStringLiteral("Bill search fill error: ")};

} // namespace

bool running()
{
    return g_fill.running;
}

QCoro::Task<> run(AppContext& context)
{
    return trigram_search::runOnce(context, g_fill);
}

} // namespace tv::bill_search_fill
