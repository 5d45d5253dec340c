#include "invoice_remote_lines.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "core/utils/context_alive.h"
#include "features/pos/data/pulled_invoices.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <functional>
#include <memory>

namespace tv::invoice_remote_lines {

namespace {

const QString kRemoteLinesTable = QStringLiteral("invoice_items");

QString remoteLinesJsonText(const QJsonArray& values)
{
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

// The lines of the bills answered, and the merge that stores them and lets go of those the
// answered bills no longer have. A line that waited to be sent when the backend was asked may
// have reached it only after the answer was made: its absence says nothing, so it stays.
RemoteRows remoteLinesOf(const QJsonArray& billIds, QJsonArray lines, const QString& waitingWhenAsked)
{
    QJsonArray lineIds;
    for (const QJsonValue& l : lines)
        lineIds.append(l.toObject().value(QStringLiteral("id")));
    const TableSpec& spec = TableSpecs::of(kRemoteLinesTable);
    RemoteRows remote;
    remote.table = kRemoteLinesTable;
    remote.rows = std::move(lines);
    remote.rule = spec.merge;
    remote.stamp = utcNowText();
    const QString bills = remoteLinesJsonText(billIds);
    const QString kept = remoteLinesJsonText(lineIds);
    remote.afterMerge = [bills, kept, waitingWhenAsked](SqliteConnection& c, const QString&, const QJsonArray&,
                                                         const QStringList&) -> TableSpec::AfterPullStep {
        c.run(QByteArray("DELETE FROM invoice_items WHERE invoice_id IN (SELECT value FROM json_each(?)) "
                         "AND id NOT IN (SELECT value FROM json_each(?)) AND id NOT IN (SELECT value FROM json_each(?)) "
                         "AND (_sync_status IS NULL OR _sync_status = 'synced') AND id NOT IN (")
                  + SyncQueue::recordsWithChangesSql() + ")",
              {bills, kept, waitingWhenAsked, kRemoteLinesTable});
        pulled_invoices::linesStored(c, bills);
        return {};
    };
    return remote;
}

// An answer of bills with their lines embedded, split into the bills' ids and their lines.
RemoteRows remoteLinesOf(const QJsonArray& billsWithLines, const QString& waitingWhenAsked)
{
    QJsonArray billIds;
    QJsonArray lines;
    for (const QJsonValue& b : billsWithLines) {
        const QJsonObject bill = b.toObject();
        const QString id = bill.value(QStringLiteral("id")).toVariant().toString();
        if (id.isEmpty())
            continue;
        billIds.append(id);
        for (const QJsonValue& l : bill.value(kRemoteLinesTable).toArray()) {
            QJsonObject line = l.toObject();
            // The line's own bill, whatever the embed carried.
            line.insert(QStringLiteral("invoice_id"), id);
            lines.append(std::move(line));
        }
    }
    return remoteLinesOf(billIds, std::move(lines), waitingWhenAsked);
}

// The merge of remote lines where the rows are stored, never on the GUI thread; the reason when
// they could not be stored.
QCoro::Task<std::optional<QString>> storeRemoteLines(AppContext& context, std::shared_ptr<RemoteRows> remote)
{
    std::function<int(SqliteConnection&)> job = [remote](SqliteConnection& c) {
        const MergeOutcome merged = mergeRemoteRows(c, *remote);
        *remote = RemoteRows();
        return merged.stored;
    };
    try {
        QCoro::Task<int> storing = DatabaseWorker::run(context.service<OfflineDatabase>(), std::move(job));
        co_await storing;
    } catch (const std::exception& e) {
        co_return QStringLiteral("the lines could not be stored: ") + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

// The lines waiting to be sent now, read where the rows are stored, before the backend is asked;
// none when they could not be read (nothing is asked then).
QCoro::Task<std::optional<QString>> waitingLinesNow(AppContext& context)
{
    auto waiting = std::make_shared<QString>();
    std::function<int(SqliteConnection&)> job = [waiting](SqliteConnection& c) {
        *waiting = waitingLines(c);
        return 0;
    };
    try {
        QCoro::Task<int> reading = DatabaseWorker::run(context.service<OfflineDatabase>(), std::move(job));
        co_await reading;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    co_return *waiting;
}

const QString kWaitingUnread = QStringLiteral("the lines waiting to be sent could not be read");

} // namespace

QString waitingLines(SqliteConnection& c)
{
    // The pending lines through their partial index and the queued ones by key: a book of many
    // synced lines is never read for the few waiting.
    return c.scalar("SELECT coalesce(json_group_array(id), '[]') FROM (" + pendingRowsSql(c, kRemoteLinesTable, false)
                        + " UNION SELECT id FROM invoice_items WHERE id IN (" + SyncQueue::recordsWithChangesSql() + "))",
                    {kRemoteLinesTable})
        .toString();
}

MergeOutcome store(SqliteConnection& c, const QJsonArray& billsWithLines, const QString& waitingWhenAsked)
{
    return mergeRemoteRows(c, remoteLinesOf(billsWithLines, waitingWhenAsked));
}

QCoro::Task<std::optional<QString>> pullOf(AppContext& context, QString /*businessId*/, QStringList billIds)
{
    const ContextAlive alive = ContextAlive::of(context);
    billIds.removeDuplicates();
    for (qsizetype from = 0; from < billIds.size(); from += kBillsPerRequest) {
        const QStringList chunk = billIds.mid(from, kBillsPerRequest);
        QCoro::Task<std::optional<QString>> noting = waitingLinesNow(context);
        const std::optional<QString> waiting = co_await noting;
        alive.check();
        if (!waiting)
            co_return kWaitingUnread;
        auto query = context.service<BackendClient>().from(kRemoteLinesTable);
        query.select(QStringLiteral("*")).in(QStringLiteral("invoice_id"), chunk);
        QCoro::Task<BackendResult<QJsonArray>> asking = query.execute();
        BackendResult<QJsonArray> answer = co_await asking;
        alive.check();
        if (!answer.ok())
            co_return answer.errorText();
        auto remote = std::make_shared<RemoteRows>(remoteLinesOf(QJsonArray::fromStringList(chunk), std::move(answer.value).value_or(QJsonArray()), *waiting));
        QCoro::Task<std::optional<QString>> storing = storeRemoteLines(context, std::move(remote));
        const std::optional<QString> failed = co_await storing;
        alive.check();
        if (failed)
            co_return failed;
    }
    co_return std::nullopt;
}

} // namespace tv::invoice_remote_lines
