#include "all_transactions_pages.h"

#include "all_transactions_screen.h"
#include "core/widgets/page_registry.h"

namespace tv {

void registerAllTransactionsPages()
{
    PageRegistry::instance().add(QStringLiteral("AllTransactionsScreen"), [](const QVariantMap&) { return new AllTransactionsScreen; });
}

} // namespace tv
