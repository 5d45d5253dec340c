/*
 * Registers a factory under the page name "AllTransactionsScreen"; it ignores the route's
 * arguments and returns a screen without a parent.
 */
#include "all_transactions_pages.h"

#include "all_transactions_screen.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"

namespace tv {

TV_START_ONLY void registerAllTransactionsPages()
{
    PageRegistry::instance().add(QStringLiteral("AllTransactionsScreen"), [](const QVariantMap&) { return new AllTransactionsScreen; });
}

} // namespace tv
