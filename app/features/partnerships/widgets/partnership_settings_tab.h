#pragma once
// The "Settings" tab: the partnership's status and currency and the device's period lock.
#include "features/partnerships/widgets/partnership_tab.h"

namespace tv {

class PartnershipSettingsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnershipSettingsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);
};

} // namespace tv
