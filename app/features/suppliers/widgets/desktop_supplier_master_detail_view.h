#pragma once
// The suppliers in a wide window: the supplier list beside the selected supplier's ledger.
#include "features/parties/widgets/party_desk_view.h"

namespace tv {

class DesktopSupplierMasterDetailView : public PartyDeskView {
    Q_OBJECT
public:
    // initialSupplierId: the supplier whose ledger was asked for; none picks the first listed.
    explicit DesktopSupplierMasterDetailView(std::optional<QString> initialSupplierId = {}, QWidget* parent = nullptr);
};

} // namespace tv
