#include "entry_form_pages.h"

#include "add_transaction_screen.h"
#include "core/widgets/page_registry.h"

namespace tv {

void registerEntryFormPages()
{
    PageRegistry::instance().add(QStringLiteral("AddTransactionScreen"), [](const QVariantMap& args) {
        return new AddTransactionScreen(EntryFormParams::fromPageArgs(args));
    });
}

} // namespace tv
