#pragma once
// The customers in a wide window: the customer list beside the selected customer's ledger.
#include "features/parties/widgets/party_desk_view.h"

namespace tv {

class DesktopCustomerMasterDetailView : public PartyDeskView {
    Q_OBJECT
public:
    // initialCustomerId: the customer whose ledger was asked for; none picks the first listed.
    explicit DesktopCustomerMasterDetailView(std::optional<QString> initialCustomerId = {}, QWidget* parent = nullptr);
};

} // namespace tv
