/*
 * Sets the shared party desk view to customers and gives it the desktop dialog for opening
 * entries.
 */
#include "desktop_customer_master_detail_view.h"

#include "desk_entry_opener.h"

namespace tv {

DesktopCustomerMasterDetailView::DesktopCustomerMasterDetailView(std::optional<QString> initialCustomerId, QWidget* parent)
    : PartyDeskView(PartyKind::customer, std::move(initialCustomerId), PartyDeskHooks{.openEntry = deskEntryDetailOpener()}, parent)
{
}

} // namespace tv

#include "moc_desktop_customer_master_detail_view.cpp"
