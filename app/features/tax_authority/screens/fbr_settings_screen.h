#pragma once
// Where the owner switches the tax-authority link on, enters the tax identity, answers the
// tier-1 questions, tests the sandbox, activates production and picks the default invoice mode;
// a second tab lists every exchange with the authority.
#include <QtWidgets/QWidget>

namespace tv {

class FbrSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit FbrSettingsScreen(QWidget* parent = nullptr);
};

// "FbrSettingsScreen" and the payment screen's invoice-mode part.
void registerTaxAuthorityPages();

} // namespace tv
