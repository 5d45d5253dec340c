#pragma once
// The audit rows of the active business, newest first, read from this PC's table.
#include "features/tax_authority/models/fbr_audit_log_model.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

namespace tv {

class FbrAuditLogsNotifier : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;
    bool isLoading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    const QList<FbrAuditLogModel>& logs() const { return m_logs; }
    QCoro::Task<> reload();

private:
    bool m_loading = true;
    QString m_loadError;
    QList<FbrAuditLogModel> m_logs;
};

FbrAuditLogsNotifier& fbrAuditLogsProvider();

// Writes one row (queued for the backend like every local write); a failure is logged, not passed on.
QCoro::Task<> logFbrAudit(FbrAuditLogModel entry);

} // namespace tv
