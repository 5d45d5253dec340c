/*
 * Finds the bills of one business stored as rejected for which this PC's audit rows show no
 * genuine refusal, oldest first.
 */
#include "fbr_unsent_refusals.h"

#include "core/offline/sqlite_connection.h"

namespace tv {

QStringList fbrRefusedButUnsent(SqliteConnection& c, const QString& businessId)
{
    // A missing status code counts as 0, outside the list, so that row still proves a refusal.
    const QList<QVariantMap> rows =
        c.query("SELECT i.id FROM invoices i WHERE i.business_id = ? AND i.invoice_mode = 'fbr' AND i.fbr_status = 'rejected' "
                "AND NOT EXISTS (SELECT 1 FROM fbr_audit_logs a WHERE a.invoice_id = i.id AND a.status = 'rejected' "
                "AND coalesce(a.status_code, 0) NOT IN (401, 403, 429, 503)) ORDER BY i.created_at",
                {businessId});
    QStringList ids;
    for (const QVariantMap& row : rows)
        ids.append(row.value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace tv
