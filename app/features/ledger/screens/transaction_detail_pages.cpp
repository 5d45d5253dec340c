/*
 * Registers a factory that reads the route's arguments into Inputs; the RouteError for a missing
 * entry passes through to its caller.
 */
#include "transaction_detail_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "transaction_detail_screen.h"

namespace tv {

TV_START_ONLY void registerTransactionDetailPages()
{
    PageRegistry::instance().add(QStringLiteral("TransactionDetailScreen"), [](const QVariantMap& args) {
        return new TransactionDetailScreen(TransactionDetailScreen::Inputs::fromPageArgs(args));
    });
}

} // namespace tv
