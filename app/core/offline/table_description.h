#pragma once
// How one synced table travels: which columns are flags, how its queued inserts are written, if
// and in which order it is pulled, how a pulled row meets the local one, and the table's own
// payload cleaning and hooks. Every synced table has one description, registered by the feature
// that owns the table; the sync engine, the repository and the payload cleaner read only these.
#include <QCoro/QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;
struct SyncQueueItem;

// How a queued insert is first written. Either way an insert sent again after its answer was lost
// is written only where the backend lacks the row, so it never goes over edits made since.
enum class PushKind {
    // As an upsert on "id": a row of the same id there (one named alike by another counter) takes
    // this one's columns.
    upsert,
    // Plain inserts; a duplicate answer leaves the row there as it is.
    insert,
};

enum class MergeRule {
    // The pulled row replaces the local one whole.
    wholeRow,
    // Local columns the backend row lacks keep their values.
    keepLocalFields,
};

enum class PayloadPurpose { insert, update };

struct TableSpec {
    // A table the pull takes (in registration order), by the order column given (empty:
    // unordered); its other fields as they are by default.
    static TableSpec pulledTable(QString name, PushKind push, QString orderColumn = {}, bool ascending = false)
    {
        TableSpec t;
        t.name = std::move(name);
        t.push = push;
        t.pulled = true;
        t.pullOrderColumn = std::move(orderColumn);
        t.pullAscending = ascending;
        return t;
    }

    QString name;
    QStringList flagColumns;
    PushKind push = PushKind::insert;
    // A row the backend lets in through its parent's business (a bill's line through its bill):
    // refused while its parent still waits here to be sent, it is tried again, not given up.
    QString parentTable;
    QString parentColumn;

    // Pulled tables are pulled in registration order; an empty order column means unordered.
    bool pulled = false;
    QString pullOrderColumn;
    bool pullAscending = false;
    MergeRule merge = MergeRule::wholeRow;
    // The table of changes made here that move this table's rows (a product's stock by its
    // movements): those the backend took after a pull was asked are told to afterMerge.
    QString movedBy;

    // Brings a queued payload into the backend table's shape (the queue row itself never changes).
    std::function<void(QJsonObject& payload, PayloadPurpose purpose)> cleanPayload;

    // Hooks get the context of the device whose data they touch.
    // Called on the GUI thread with the remote rows before they are merged: answers an adjuster
    // that the merge applies to each remote row before storing it. The adjuster may run on a
    // worker thread, so it captures copies only.
    using RowAdjuster = std::function<void(QJsonObject& row)>;
    std::function<RowAdjuster(AppContext& context, const QString& businessId, const QJsonArray& rows)> preparePull;
    // What is left for the GUI thread once a pull is stored.
    using AfterPullStep = std::function<void(AppContext& context)>;
    // Called where the merge runs (a worker thread for a long pull), inside its transaction once
    // the rows are stored, with the connection, the remote rows and the records of movedBy the
    // backend took after the rows were asked for (the answer may predate them); answers the step
    // left for the GUI thread, if any. Tens of thousands of rows are walked there, never on the GUI
    // thread.
    using AfterMerge =
        std::function<AfterPullStep(SqliteConnection& c, const QString& businessId, const QJsonArray& rows, const QStringList& sentSinceAsked)>;
    AfterMerge afterMerge;
    // Called inside the merge's transaction before the rows are stored, with the records of movedBy
    // the backend took after the rows were asked for (none: more than the log keeps, so any of the
    // answer's rows may be moved by one): an answer may or may not count them, so the local values
    // they moved cannot be settled from it. Answers what puts those values back once the rows are
    // stored and afterMerge ran (the point is not stored: the next pull settles them). A table
    // without movedBy has it called on every merge (none for the records), to keep what a pulled
    // row must not undo.
    using PutBack = std::function<void(SqliteConnection& c)>;
    std::function<PutBack(SqliteConnection& c, const QJsonArray& rows, const std::optional<QStringList>& sentSinceAsked)> holdBeforeMerge;
    // Called after a queued change of this table was sent, whatever its outcome.
    std::function<QCoro::Task<>(AppContext& context, SyncQueueItem item, QJsonObject cleaned)> afterPush;
    // Run at open when the last run on this file ended without closing (killed, a power cut): puts
    // right what that run may have left half done since `since` (UTC ISO text; empty: ever), and
    // answers how many records it put right. It may throw (logged).
    std::function<int(SqliteConnection& c, const QString& since)> settleAfterCrash;
    // Called in the transaction of a local write (never a pull), once per record of this table
    // the write stored, changed or deleted, after all of its steps: keeps what follows from the
    // record in step with it (the voucher of a typed entry). It may throw, which rolls the whole
    // write back.
    std::function<void(AppContext& context, SqliteConnection& c, const QString& id)> followLocalWrite;
    // Whether the record's insert or update must wait before it is sent (its row names a file
    // that is still only on this PC): it stays waiting with the record's later changes behind it
    // and is looked at again on the next pass. Called when a run is cut (GUI thread) and again in
    // the transaction that claims it (possibly on the database worker, with that connection), so
    // an edit folded in between is held too; a throw holds it.
    std::function<bool(AppContext& context, SqliteConnection& c, const QString& recordId)> waitsToPush;
};

// The table descriptions registered in this process. They describe tables, not a device's data,
// so one registry serves every application context.
class TableSpecs {
public:
    // A second registration of a name replaces the first (a feature taking over a table).
    static void add(TableSpec table);
    // The table's description, or a plain one (no flags, plain inserts, not pulled) for an unknown table.
    static const TableSpec& of(const QString& table);
    static bool has(const QString& table);
    // The pulled tables in pull order.
    static QList<const TableSpec*> pulled();
    // Those that settle what a killed run left (see TableSpec::settleAfterCrash).
    static QList<const TableSpec*> settlingAfterCrash();
    // Those the test picks, in registration order.
    static QList<const TableSpec*> matching(const std::function<bool(const TableSpec&)>& wanted);
};

} // namespace tv
