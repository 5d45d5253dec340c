#pragma once
// The "Audit Logs" tab: the partnership's newest 100 audit rows.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class AuditLogsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit AuditLogsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
