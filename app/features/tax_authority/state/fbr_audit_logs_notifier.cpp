#include "fbr_audit_logs_notifier.h"

namespace tv {

QCoro::Task<> FbrAuditLogsNotifier::reload() { co_return; }

FbrAuditLogsNotifier& fbrAuditLogsProvider()
{
    static auto* notifier = new FbrAuditLogsNotifier;
    return *notifier;
}

QCoro::Task<> logFbrAudit(FbrAuditLogModel) { co_return; }

} // namespace tv
