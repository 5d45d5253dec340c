/*
 * Makes the cash entry page available by name: the registered factory turns a map of page
 * arguments into a new screen.
 */
#include "cash_entry_detail_pages.h"

#include "cash_entry_detail_screen.h"
#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"

namespace tv {

TV_START_ONLY void registerCashEntryDetailPages()
{
    PageRegistry::instance().add(QStringLiteral("CashEntryDetailScreen"), [](const QVariantMap& args) {
        return new CashEntryDetailScreen(CashEntryDetailScreen::Inputs::fromPageArgs(args));
    });
}

} // namespace tv
