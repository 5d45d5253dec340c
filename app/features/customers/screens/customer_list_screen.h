#pragma once
// "/customers" in a narrow window: the credit book of the customers, with the archive view and
// the search and filter that stay with the app between visits.
#include "features/parties/widgets/party_book_page.h"

namespace tv {

class CustomerListScreen : public PartyBookPage {
    Q_OBJECT
public:
    explicit CustomerListScreen(QWidget* parent = nullptr);

    static PartyBookSetup setup();
};

} // namespace tv
