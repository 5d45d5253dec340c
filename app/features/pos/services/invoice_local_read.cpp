/*
 * Reads one business's live bills, either directly on a given connection or as a job on the
 * database worker. The second way opens the database, runs the first as the job and reports
 * skipped rows once it is back.
 */
#include "invoice_local_read.h"

#include "invoice_bills.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <functional>
#include <memory>
#include <utility>

namespace tv::invoice_local_read {

InvoiceLocalRead read(SqliteConnection& c, const QString& businessId)
{
    invoice_bills::BillRead bills = invoice_bills::read(
        c, "SELECT " + invoice_bills::kBillColumns + " FROM invoices i WHERE i.business_id = ? AND " + invoice_bills::kLiveBill +
               " ORDER BY i.created_at DESC",
        {businessId});
    return InvoiceLocalRead{std::move(bills.bills), bills.skipped, std::move(bills.firstError)};
}

QCoro::Task<InvoiceLocalRead> readOffThread(AppContext& context, QString businessId)
{
    const ContextAlive alive = ContextAlive::of(context);
    OfflineDatabase& database = context.service<OfflineDatabase>();
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    // Checked after each await, before the context or its database is used again.
    alive.check();
    // Shared with the job, so the result has an owner on both sides while the worker fills it.
    auto out = std::make_shared<InvoiceLocalRead>();
    // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
    std::function<int(SqliteConnection&)> job = [out, businessId](SqliteConnection& c) {
        *out = read(c, businessId);
        // The count only satisfies the job's int result; the bills travel through the shared
        // record.
        return int(out->bills.size());
    };
    QCoro::Task<int> reading = DatabaseWorker::run(database, std::move(job));
    co_await reading;
    alive.check();
    if (out->skipped > 0)
        notice(QStringLiteral("Skipped unreadable invoice rows: "), QString::number(out->skipped) + QStringLiteral(", first ") + out->firstError);
    co_return std::move(*out);
}

} // namespace tv::invoice_local_read
