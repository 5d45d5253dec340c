#include "partnership_audit_tab.h"

namespace tv {

AuditLogsTab::AuditLogsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("auditLogsTab");
}

} // namespace tv

#include "moc_partnership_audit_tab.cpp"
