#pragma once
// The installments ledger: the portfolio overview, the search, the four tabs and one card per
// plan, with the sheets and messages each card opens.
#include <QtWidgets/QWidget>

namespace tv {

class InstallmentsScreen : public QWidget {
    Q_OBJECT
public:
    explicit InstallmentsScreen(QWidget* parent = nullptr);
};

// Registers the page of "/installments".
void registerInstallmentsPage();

} // namespace tv
