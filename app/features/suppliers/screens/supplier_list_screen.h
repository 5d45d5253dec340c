#pragma once
// "/suppliers" in a narrow window: the credit book of the suppliers, what the business owes
// first. Search and filter start afresh each time the page opens.
#include "features/parties/widgets/party_book_page.h"

namespace tv {

class SupplierListScreen : public PartyBookPage {
    Q_OBJECT
public:
    explicit SupplierListScreen(QWidget* parent = nullptr);

    static PartyBookSetup setup();
};

} // namespace tv
