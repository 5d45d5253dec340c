#pragma once
// The steps of a record store that do not depend on its record type, each against the store's own
// application context: kept out of the template so that a store's header stays light.
#include "core/offline/local_unit_of_work.h"
#include "core/providers/record_table.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

namespace tv {

class AppContext;
class CellColumns;
class SqliteCells;
class SqliteConnection;

namespace record_store_steps {

bool allowed(AppContext& context, StoreRight right);
// The active business; for a new record, made sure to exist on the backend first when it can be
// reached.
QCoro::Task<QString> business(AppContext& context, bool forNewRecord = false);
// The business's stored rows in the table's order.
QCoro::Task<QList<QVariantMap>> localRows(AppContext& context, const RecordTable& table, QString business);
// The same rows read on the database worker's own connection, each handed to visit there as it is
// read (on the GUI thread's connection for an in-memory database). Throws when the file or the
// table cannot be read, or what visit throws.
QCoro::Task<> eachLocalRowOnWorker(AppContext& context, const RecordTable& table, QString business,
                                   std::function<void(QVariantMap&& row)> visit);
// The same rows as cells (no map of any row), with where the wanted columns stand among them.
QCoro::Task<> eachLocalCellsOnWorker(AppContext& context, const RecordTable& table, QString business, QList<QByteArray> wanted,
                                     std::function<void(const SqliteCells& cells, const CellColumns& at)> visit);
// The stored row of this id as cells, handed to visit on the GUI thread's connection; false when
// there is none, or when it cannot be read (logged with the store's prefix).
bool storedCells(AppContext& context, const RecordTable& table, const QString& id, const QList<QByteArray>& wanted,
                 const std::function<void(const SqliteCells& cells, const CellColumns& at)>& visit);
// Calls `call` on the GUI thread after the events already posted there; any thread may ask.
void postToGui(std::function<void()> call);
// Whether the backend is to be asked at all.
bool backendReachable(AppContext& context);
// The backend's rows of the business merged into the local table; rows still waiting to be pushed
// keep their local state. false (logged) when the backend did not answer, or when accept (if
// given) turned its rows down.
QCoro::Task<bool> mergeRemote(AppContext& context, RecordTable table, QString business,
                              std::function<bool(const QList<QVariantMap>& rows)> accept = {});
// The row with its queued change, and the rows written alongside it, in one local transaction.
QCoro::Task<bool> insert(AppContext& context, const RecordTable& table, QString id, QVariantMap row, LocalUnitOfWork alongside);
// An edit: the columns given, or (editStoresWhole) the record stored whole, new or not.
QCoro::Task<bool> update(AppContext& context, const RecordTable& table, QString id, QVariantMap changes, LocalUnitOfWork alongside);
QCoro::Task<std::optional<QVariantMap>> stored(AppContext& context, const RecordTable& table, QString id);
// The rows of one action (a delete with what goes with it) in one local transaction.
QCoro::Task<bool> store(AppContext& context, LocalUnitOfWork unit);
// The push of a delete stored in another action's transaction, refusals handled as remove's.
void pushRemoval(AppContext& context, const RecordTable& table, const QString& id, std::function<void()> onRefused);
// Starts the push of the stored change without waiting; the queue carries it when this fails.
void nudge(AppContext& context, const RecordTable& table, const QString& id, const QString& what);
// The store is emptied on a business switch and a sign-out and loaded again afterwards, and
// reloaded when rows of its table arrive from another counter.
void joinAppReset(AppContext& context, const QString& table, const QObject* owner, std::function<void()> reset, std::function<QCoro::Task<>()> load);
// Tells `drop` the id of each record of the table that another counter had deleted and that this
// PC has just let go of, while `owner` lives.
void onDeletedElsewhere(AppContext& context, const QString& table, const QObject* owner, std::function<void(const QString& id)> drop);
// Whether the last local write that failed found the disk full.
bool diskWasFull(AppContext& context);
// One log line with the store's fixed prefix: "Error <doing> <noun>: <details>".
void log(const RecordTable& table, const QString& doing, const QString& details);

} // namespace record_store_steps
} // namespace tv
