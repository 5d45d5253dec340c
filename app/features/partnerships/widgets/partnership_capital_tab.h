#pragma once
// The "Capital Ledger" tab: every capital movement of the partnership, newest first, with the
// partner's balance after it.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class CapitalLedgerTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit CapitalLedgerTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
