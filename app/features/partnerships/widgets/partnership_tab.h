#pragma once
// One tab of the partnership workspace. The workspace makes a tab the first time it is shown and
// hands it the partnership it shows, again whenever another one (or a fresher copy after a write)
// is shown. A tab follows the providers it shows itself, and reads what only it shows while it is
// on screen, so a tab change is never held up by another tab's reads.
#include "features/partnerships/models/partnership_model.h"

#include <QtWidgets/QWidget>

namespace tv {

class PartnershipWorkspace;

class PartnershipTab : public QWidget {
    Q_OBJECT
public:
    explicit PartnershipTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    // The partnership the workspace shows.
    void setPartnership(const PartnershipModel& partnership);
    const PartnershipModel& partnership() const { return m_partnership; }
    PartnershipWorkspace& workspace() const { return m_workspace; }

    // Whether the tab is the one on screen; the workspace says so as the chips change.
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return m_onScreen; }

protected:
    // Called after the partnership changed (also its first time).
    virtual void partnershipChanged() {}
    // Called when the tab comes on screen or leaves it.
    virtual void onScreenChanged() {}

private:
    PartnershipWorkspace& m_workspace;
    PartnershipModel m_partnership;
    bool m_onScreen = false;
};

} // namespace tv
