#pragma once
// The one access point to the local business tables. A write changes the local row, marks it
// pending and queues the change in the same transaction, then asks for a push when a backend can
// be reached; a read answers one business's rows that are not waiting for deletion, flags as
// booleans. Failures are logged ("OfflineRepository <op> fallback (<table>): ...") and answered
// with empty results.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

#include "local_row.h"
#include "local_unit_of_work.h"
#include "sync_queue_item.h"

namespace tv {

class AppContext;
class OfflineDatabase;
class SqliteConnection;
class SyncQueue;

class OfflineRepository {
public:
    static OfflineRepository& instance();
    explicit OfflineRepository(AppContext& context) : m_context(context) {}

    // Each answers whether the change was stored (and queued) in the local file.
    QCoro::Task<bool> insertLocal(QString table, QString id, QVariantMap data);
    QCoro::Task<bool> updateLocal(QString table, QString id, QVariantMap data);
    QCoro::Task<bool> deleteLocal(QString table, QString id);
    // Undoes a delete the backend refused or never got: the waiting delete leaves the queue and
    // the record shows again. False when the delete is no longer waiting (sent, or being sent).
    QCoro::Task<bool> withdrawDelete(QString table, QString id);
    // Stores the whole record (every column the table requires), new or not, in one statement:
    // a record the backend has never been sent is queued whole as an insert, any other as an
    // update of the columns given.
    QCoro::Task<bool> upsertLocal(QString table, QString id, QVariantMap data);

    // Every step of the unit with its queued change in one transaction; false (logged, nothing
    // stored) when any of them fails. The unit's followers run once it is stored. Every local
    // write, this and the single-record ones above, runs the followers its tables name
    // (TableSpec::followLocalWrite) on its own transaction.
    QCoro::Task<bool> store(LocalUnitOfWork unit);
    // The unit's steps with their queued changes on a transaction the caller holds open, for an
    // action whose own rows are written beside them (a voucher and its postings); throws, and the
    // caller's rollback takes everything back. Once the caller has committed, unitStored runs the
    // unit's followers and asks for a push.
    void writeUnit(SqliteConnection& c, const LocalUnitOfWork& unit);
    void unitStored(const LocalUnitOfWork& unit);
    // The same on a worker thread's own connection, for a unit too large for one frame (an import
    // of thousands of rows): the GUI thread's writes wait for its transaction. Its statements run
    // on that thread; deletes are not stored there. The followers run back on the caller's thread.
    QCoro::Task<bool> storeOnWorker(LocalUnitOfWork unit);
    // For a run of worker stores (an import's batches): while deferred, their commits leave the
    // WAL file to grow instead of copying it back after every batch; checkpointDeferred ends the
    // run with one checkpoint on the worker, so the GUI thread's next commit finds none waiting.
    void deferCheckpoints() { ++m_checkpointsDeferred; }
    QCoro::Task<> checkpointDeferred();
    // Whether the last write that failed found the disk full (what the user is told then differs).
    bool lastFailureWasDiskFull() const { return m_diskFull; }

    // A change of a table the backend keeps alone (no local copy, such as the account profiles):
    // queued only, sent by the sync engine like any other.
    QCoro::Task<bool> queueRemoteOnly(QString table, QString id, SyncOperation operation, QVariantMap data);

    QCoro::Task<QList<LocalRow>> getAll(QString table, QString businessId, QString orderBy = {}, bool ascending = true);
    QCoro::Task<std::optional<QVariantMap>> getById(QString table, QString id);

    // Rows of the backend into the local table by the one merge rule of pulls.
    QCoro::Task<> bulkUpsertFromRemote(QString table, QList<QVariantMap> rows, QString businessId = {}, bool cleanDeleted = false);

private:
    // Runs a local write with its queue entry; logs a failure with the operation's prefix and
    // answers whether the change was stored (and will survive).
    bool storeChange(const char* op, const QString& table, const std::function<void(SqliteConnection&)>& write);
    // Every step of the unit in one transaction on the connection given; throws.
    void writeSteps(SqliteConnection& c, const LocalUnitOfWork& unit);
    // The same for a big unit: the queued texts are made side by side before the rows are
    // written, each the same to the byte as writeSteps makes it.
    void writeStepsAtOnce(SqliteConnection& c, const LocalUnitOfWork& unit);
    void writeStep(SqliteConnection& c, const LocalUnitOfWork::Step& step);
    // Each written record's follower (TableSpec::followLocalWrite), on the write's transaction.
    void follow(SqliteConnection& c, const QList<std::pair<QString, QString>>& written);
    // One row's write with its queue entry, inside the caller's transaction; they throw.
    void writeInsert(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& data);
    void writeUpdate(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& data);
    void writeUpsert(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& data);
    void writeDelete(SqliteConnection& c, const QString& table, const QString& id);
    void triggerSyncIfOnline();
    OfflineDatabase& database();
    SqliteConnection& db();
    // The connection once the file is open; a read asked for while the open's check of the file
    // runs waits for it without holding the window's thread.
    QCoro::Task<SqliteConnection*> opened();
    SyncQueue& queue();

    AppContext& m_context;
    bool m_diskFull = false;
    int m_checkpointsDeferred = 0;
};

} // namespace tv
