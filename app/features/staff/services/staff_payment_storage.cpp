// The payments half of the staff storage: the business's rows of the synced table
// `staff_payments`, read from the local file (the store of the payments writes them).
#include "staff_storage.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/record_store_steps.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <memory>

namespace tv {

QCoro::Task<QList<StaffPaymentModel>> StaffStorage::getStaffPayments(QString businessId, std::optional<QString> staffId,
                                                                     std::optional<QString> monthKey, bool pullCloud)
{
    if (businessId.isEmpty())
        co_return QList<StaffPaymentModel>{};
    AppContext& c = m_context;
    const auto alive = c.aliveToken();
    try {
        if (pullCloud && record_store_steps::backendReachable(c)) {
            // The backend's rows merged in first; the read below then gives what it holds.
            const RecordTable table{.name = QStringLiteral("staff_payments"), .noun = QStringLiteral("staff payment"), .pullSweepsMissing = true};
            QCoro::Task<bool> pulling = record_store_steps::mergeRemote(c, table, businessId);
            co_await pulling;
            if (alive.expired())
                co_return QList<StaffPaymentModel>{};
        }
        QByteArray sql = "SELECT * FROM staff_payments WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status <> 'pending_delete')";
        QVariantList binds{businessId};
        if (staffId) {
            sql += " AND staff_id = ?";
            binds << *staffId;
        }
        if (monthKey) {
            sql += " AND month_key = ?";
            binds << *monthKey;
        }
        sql += " ORDER BY payment_date DESC";
        // A business's whole book of payments may be years long: read on the database worker.
        auto read = std::make_shared<QList<StaffPaymentModel>>();
        std::function<int(SqliteConnection&)> job = [read, sql, binds](SqliteConnection& db) {
            for (const QVariantMap& row : db.query(sql, binds)) {
                QString error;
                if (std::optional<StaffPaymentModel> p = StaffPaymentModel::fromRow(row, &error))
                    read->append(std::move(*p));
                else
                    notice(QStringLiteral("Skipped unreadable staff payment row: "), error);
            }
            return int(read->size());
        };
        QCoro::Task<int> running = DatabaseWorker::run(c.service<OfflineDatabase>(), std::move(job));
        co_await running;
        if (alive.expired())
            co_return QList<StaffPaymentModel>{};
        co_return std::move(*read);
    } catch (...) {
        notice(QStringLiteral("Error loading staff payments: "), error_hooks::currentExceptionText());
    }
    co_return QList<StaffPaymentModel>{};
}

} // namespace tv
