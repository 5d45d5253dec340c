/*
 * Declares a tab that joins a list of audit cards to a widget for the loading, error and empty
 * views, and fills both from the audit provider.
 */
#pragma once
// The "Audit Logs" tab: the partnership's newest 100 audit rows.
#include "features/partnerships/widgets/partnership_tab.h"

#include <QtCore/QMetaObject>

namespace tv {

class AuditLogList;
class PartnershipTabStates;

class AuditLogsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit AuditLogsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    PartnershipTabStates* states() const { return m_states; }
    AuditLogList* list() const { return m_list; }

protected:
    void onScreenChanged() override;

private:
    void follow();
    void refresh();

    PartnershipTabStates* m_states = nullptr;
    AuditLogList* m_list = nullptr;
    // Unset until the first showing; a live connection tells follow to do nothing more.
    QMetaObject::Connection m_following;
};

} // namespace tv
