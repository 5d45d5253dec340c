#pragma once
// The "Agreements" tab: the partnership's agreement deeds, newest first.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class AgreementsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit AgreementsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
