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
    // Loads at once, and again (emptied first) on every business switch.
    explicit FbrAuditLogsNotifier(QObject* parent = nullptr);
    bool isLoading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    const QList<FbrAuditLogModel>& logs() const { return m_logs; }
    QCoro::Task<> reload();

private:
    void resetForBusinessSwitch();

    quint64 m_generation = 0;
    bool m_loading = true;
    QString m_loadError;
    QList<FbrAuditLogModel> m_logs;
};

FbrAuditLogsNotifier& fbrAuditLogsProvider();

// Writes one row (queued for the backend like every local write); a failure is logged, not passed on.
// The business's bearer token, should a payload carry it, is withheld from the row.
QCoro::Task<> logFbrAudit(FbrAuditLogModel entry);

} // namespace tv
