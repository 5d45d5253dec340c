#include "desktop_supplier_master_detail_view.h"

namespace tv {

DesktopSupplierMasterDetailView::DesktopSupplierMasterDetailView(std::optional<QString> initialSupplierId, QWidget* parent)
    : PartyDeskView(PartyKind::supplier, std::move(initialSupplierId), PartyDeskHooks{}, parent)
{
}

} // namespace tv
