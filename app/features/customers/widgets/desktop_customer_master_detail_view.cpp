#include "desktop_customer_master_detail_view.h"

namespace tv {

DesktopCustomerMasterDetailView::DesktopCustomerMasterDetailView(std::optional<QString> initialCustomerId, QWidget* parent)
    : PartyDeskView(PartyKind::customer, std::move(initialCustomerId), PartyDeskHooks{}, parent)
{
}

} // namespace tv
