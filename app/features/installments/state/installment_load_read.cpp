#include "installment_load_read.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/local_row_read.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/installments/state/installment_load_steps.h"

#include <QtCore/QJsonObject>

#include <memory>

namespace tv::installment_load {

namespace {

// The ids of the business's rows in the table, those waiting for their delete included.
QSet<QString> storedIds(SqliteConnection& c, const QString& table, const QString& businessId)
{
    QSet<QString> out;
    c.eachRow(("SELECT id FROM " + table + " WHERE business_id = ?").toUtf8(), {businessId}, [&](const SqliteCells& cells) {
        out.insert(cells.text(0).value_or(QString()));
    });
    return out;
}

// A row's id as its map gives it: a text, or any other cell in its text form.
QString rowId(const SqliteCells& cells, int column)
{
    if (cells.isNull(column))
        return QString();
    return cells.kind(column) == SqliteCells::Kind::text ? *cells.text(column) : cells.value(column).toString();
}

} // namespace

QCoro::Task<TableRead> readTable(AppContext& context, TableAsk ask)
{
    OfflineDatabase& database = context.service<OfflineDatabase>();
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    // Filled on the worker, read here once the job has ended.
    auto read = std::make_shared<TableRead>();
    std::function<int(SqliteConnection&)> job = [read, ask = std::move(ask)](SqliteConnection& c) {
        const LocalRowsOf rows{QStringLiteral("installments"), ask.businessId, QStringLiteral("created_at"), false};
        const InstallmentReadScope dates;
        eachLocalCells(c, rows, InstallmentModel::cellColumns(), [&](const SqliteCells& cells, const CellColumns& at) {
            if (ask.deletedIds.contains(rowId(cells, at[0])))
                return;
            QString error;
            if (std::optional<InstallmentModel> plan = InstallmentModel::fromCells(cells, at, &error))
                read->plans.append(std::move(*plan));
            else
                read->unreadable.append(error);
        });
        // The rows as read, for the copies the load writes back (a list copy shares them).
        const QList<InstallmentModel> asRead = read->plans;
        read->plans = joinedWithDeviceCopy(read->plans, ask.device);
        if (!ask.mirror.isEmpty()) {
            MirrorMerge merged = mergedWithMirror(read->plans, ask.mirror, ask.deletedIds);
            read->further = std::move(merged.further);
            read->missing = std::move(merged.missing);
            read->plans = replacedById(std::move(read->plans), read->further);
            read->plans.append(read->missing);
            read->plans = newestFirst(std::move(read->plans));
        }
        if (!ask.mirrorPayments.isEmpty()) {
            const QSet<QString> held = storedIds(c, QStringLiteral("installment_payments"), ask.businessId);
            for (const InstallmentPaymentRecord& r : ask.mirrorPayments)
                if (!r.id.isEmpty() && !held.contains(r.id) && !ask.deletedIds.contains(r.installmentId))
                    read->missingPayments.append(r);
        }
        if (ask.rebuildFromLedger)
            read->rebuilt = rebuiltFromLedger(read->plans, installmentReceipts(c, ask.businessId));
        read->stamps = stampsOf(asRead + read->missing, read->further + read->rebuilt);
        return int(read->plans.size());
    };
    QCoro::Task<int> running = DatabaseWorker::run(database, std::move(job));
    co_await running;
    co_return std::move(*read);
}

QCoro::Task<> storeAsPulled(AppContext& context, QString table, QString businessId, QJsonArray rows, QStringList sweptIds)
{
    if (rows.isEmpty() && sweptIds.isEmpty())
        co_return;
    TableSpec spec = TableSpecs::of(table);
    spec.name = table;
    RemoteRows remote = remoteRowsFor(context, spec, std::move(rows), businessId, false);
    remote.sweepIds = std::move(sweptIds);
    QCoro::Task<MergeOutcome> storing = DatabaseWorker::merge(context.service<OfflineDatabase>(), std::move(remote));
    const MergeOutcome merged = co_await storing;
    announcePulled(context, merged);
}

} // namespace tv::installment_load
