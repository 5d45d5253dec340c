#pragma once
// The "Reports & Statements" tab: the two printed statements.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class PartnershipReportsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnershipReportsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
