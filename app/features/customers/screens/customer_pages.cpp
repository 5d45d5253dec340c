/*
 * Builds the customer list and the add page inside the party frame and registers both builders by
 * page name.
 */
#include "customer_pages.h"

#include "add_customer_screen.h"
#include "core/utils/start_only.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/page_registry.h"
#include "customer_list_screen.h"
#include "features/parties/widgets/party_page_frame.h"
#include "l10n/translate.h"

#include <QtWidgets/QToolButton>

namespace tv {

QWidget* buildCustomerListPage(const QVariantMap&)
{
    auto* screen = new CustomerListScreen;
    // The route's arguments are not used, as the list restores its search and filter by itself.
    // The list's back button is handed to the frame; the add page below passes none.
    return inPartyFrame(screen, QStringLiteral("/customers"), translate(QStringLiteral("Customers")), screen->findChild<QToolButton*>("bookBack"));
}

TV_START_ONLY void registerCustomerPages()
{
    PageRegistry& pages = PageRegistry::instance();
    pages.add(QStringLiteral("CustomerListScreen"), buildCustomerListPage);
    pages.add(QStringLiteral("AddCustomerScreen"), [](const QVariantMap&) {
        auto* screen = new AddCustomerScreen;
        return inPartyFrame(screen, QStringLiteral("/customers"), translate(QStringLiteral("Add Customer")));
    });
}

} // namespace tv
