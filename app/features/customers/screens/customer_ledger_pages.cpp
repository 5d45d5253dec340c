/*
 * Builds the customer ledger page from the route's arguments and registers the builder under the
 * page's name.
 */
#include "customer_ledger_pages.h"
#include "core/utils/start_only.h"
#include "l10n/translate.h"

#include "core/widgets/app_bar.h"
#include "core/widgets/page_registry.h"
#include "customer_detail_screen.h"
#include "features/parties/widgets/party_page_frame.h"

#include <QtWidgets/QToolButton>

namespace tv {

QWidget* buildCustomerLedgerPage(const QVariantMap& args)
{
    // Without a customerId argument the id is an empty string, and the page is still built.
    auto* screen = new CustomerDetailScreen(args.value(QStringLiteral("customerId")).toString());
    // The frame is given the screen's own back button, found by object name; renaming that button
    // would make this lookup return null.
    return inPartyFrame(screen, QStringLiteral("/customers"), translate(QStringLiteral("Customer Ledger")),
                        screen->appBar()->findChild<QToolButton*>("appBarBack"));
}

TV_START_ONLY void registerCustomerLedgerPages()
{
    PageRegistry::instance().add(QStringLiteral("CustomerDetailScreen"), buildCustomerLedgerPage);
}

} // namespace tv
