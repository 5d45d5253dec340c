/*
 * Sets up the shared two-pane party view for suppliers, giving it the add form and the opener of
 * entry details as hooks; the rest of its behaviour comes from PartyDeskView.
 */
#include "desktop_supplier_master_detail_view.h"

#include "features/customers/widgets/desk_entry_opener.h"
#include "features/suppliers/widgets/add_supplier_dialog.h"

namespace tv {

DesktopSupplierMasterDetailView::DesktopSupplierMasterDetailView(std::optional<QString> initialSupplierId, QWidget* parent)
    : PartyDeskView(PartyKind::supplier, std::move(initialSupplierId), PartyDeskHooks{.addParty = [](QWidget* host) -> QCoro::Task<QVariant> {
                                                       auto task = showAddSupplierDialog(host);
                                                       const std::optional<bool> saved = co_await std::move(task);
                                                       // The view gets a plain yes or no: the close icon
                                                       // (false) and a dismissal (none) both become false,
                                                       // so true means a supplier was saved.
                                                       co_return QVariant(saved.value_or(false));
                                                   },
                                                   .openEntry = deskEntryDetailOpener()}, parent)
{
}

} // namespace tv

#include "moc_desktop_supplier_master_detail_view.cpp"
