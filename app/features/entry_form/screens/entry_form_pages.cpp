/*
 * Registers the entry form's page; each run of the factory makes a parentless screen from the
 * route's arguments.
 */
#include "entry_form_pages.h"

#include "add_transaction_screen.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"

namespace tv {

TV_START_ONLY void registerEntryFormPages()
{
    PageRegistry::instance().add(QStringLiteral("AddTransactionScreen"), [](const QVariantMap& args) {
        return new AddTransactionScreen(EntryFormParams::fromPageArgs(args));
    });
}

} // namespace tv
