#include "supplier_desk_pages.h"

#include "core/utils/start_only.h"
#include "features/parties/widgets/party_desk_pages.h"
#include "features/suppliers/widgets/desktop_supplier_master_detail_view.h"

namespace tv {

TV_START_ONLY void registerSupplierDeskPages()
{
    const auto view = [](std::optional<QString> id) -> QWidget* { return new DesktopSupplierMasterDetailView(std::move(id)); };
    wrapWithDeskView(QStringLiteral("SupplierListScreen"), QStringLiteral("/suppliers"), QStringLiteral("Suppliers Ledger"), {}, view);
    wrapWithDeskView(QStringLiteral("SupplierDetailScreen"), QStringLiteral("/suppliers"), QStringLiteral("Suppliers Ledger"),
                     QStringLiteral("supplierId"), view);
}

} // namespace tv
