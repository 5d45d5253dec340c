/*
 * Puts the same desktop master-detail view over two registered pages, the customer list and the
 * customer ledger.
 */
#include "customer_desk_pages.h"

#include "core/utils/start_only.h"
#include "features/customers/widgets/desktop_customer_master_detail_view.h"
#include "features/parties/widgets/party_desk_pages.h"

namespace tv {

TV_START_ONLY void registerCustomerDeskPages()
{
    // One factory serves both pages. The list names no argument for the id, while the ledger names
    // customerId, whose value selects the customer.
    const auto view = [](std::optional<QString> id) -> QWidget* { return new DesktopCustomerMasterDetailView(std::move(id)); };
    wrapWithDeskView(QStringLiteral("CustomerListScreen"), QStringLiteral("/customers"), QStringLiteral("Customers Ledger"), {}, view);
    wrapWithDeskView(QStringLiteral("CustomerDetailScreen"), QStringLiteral("/customers"), QStringLiteral("Customer Ledger"),
                     QStringLiteral("customerId"), view);
}

} // namespace tv
