#pragma once
// The one way rows of the backend enter a local table: stored in one transaction, each remote row
// replacing or updating the local one by the table's merge rule, rows with a local change not yet
// confirmed by the backend left alone, and (when asked) rows deleted on another device swept.
// Runs on whatever connection it is given, so a long pull merges on a worker thread.
#include "sent_log.h"
#include "table_description.h"

#include <QtCore/QJsonArray>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

struct RemoteRows {
    QString table;
    QJsonArray rows;
    // With sweepDeleted: the business whose rows the answer holds in full.
    QString businessId;
    bool sweepDeleted = false;
    // Rows asked for by id: those the answer lacks are swept as above, and no other row.
    QStringList sweepIds;
    // A check of which rows the business has on the backend (for this device to read): the
    // backend's answer as it came (each row its id alone, read where the merge runs); the
    // business's synced rows of other ids are swept. Set alone, with no rows.
    std::optional<QJsonArray> present;
    // Records with a change waiting or on its way when the request was sent: the answer may
    // predate that change reaching the backend, so none of them is swept.
    QStringList changingWhenAsked;
    // When the request was sent (utcNowText): a record written here since then (added and
    // confirmed while the answer was on its way) is newer than the answer and is not swept.
    QString askedAt;
    // What the backend had taken from this file when the request was sent (SentLog::mark): the
    // table's movedBy records it took since may be missing from the answer, so the table's
    // after-merge step hears of them and the answer's point is not stored.
    std::shared_ptr<const SentLog> sent;
    quint64 sentMark = 0;
    MergeRule rule = MergeRule::wholeRow;
    TableSpec::RowAdjuster adjust;
    TableSpec::AfterMerge afterMerge;
    decltype(TableSpec::holdBeforeMerge) holdBeforeMerge;
    // The time written into the stored rows' _local_updated_at (taken on the caller's thread): with
    // sweepDeleted, one of no other merge (mergeStamp), since the rows it marks are the answer's.
    QString stamp;
    // The backend's point (pull_points) the answer was asked after, and this file's time then:
    // stored with the rows, unless a row was kept or refused (its remote version must come again).
    QString changePoint;
    QString changeAskedAt;
    // The name the point is kept under (empty: the table's).
    QString changePointName;
};

struct MergeOutcome {
    // Rows now as the answer has them: written, or found so already.
    int stored = 0;
    // Of those, the ones found so already, and so not written again.
    int unchanged = 0;
    // Rows with a local change waiting, or without an id.
    int kept = 0;
    // Rows the local file refused (counted, never failing the rest).
    int refused = 0;
    int swept = 0;
    // What the table's after-merge hook left for the GUI thread, if anything.
    TableSpec::AfterPullStep then;
};

// The time for a merge's stored rows, told apart from the stamps of other merges of this process
// (short of a thousand merges within one millisecond).
QString mergeStamp();

// The ids of the table's rows marked pending (of one business, bound first, when ofBusiness):
// the merge leaves them. The big tables answer it from their partial index of pending rows.
QByteArray pendingRowsSql(SqliteConnection& c, const QString& table, bool ofBusiness);

// The rows of one answer for the table, described by its spec and prepared by its pull hook
// (on the GUI thread).
RemoteRows remoteRowsFor(AppContext& context, const TableSpec& spec, QJsonArray rows, const QString& businessId, bool sweepDeleted);
// The step the table's after-merge hook left, once the rows are stored (on the GUI thread).
void announcePulled(AppContext& context, const MergeOutcome& merged);

// A record deleted on this PC whose delete the backend has taken (or had already): an answer the
// backend gave before the delete reached it must not bring the record back, and the backend never
// takes that id again, so a remote row of it is never stored. Kept a day.
void rememberDeletedHere(SqliteConnection& c, const QString& table, const QString& id);

// Throws SqliteError when the table does not exist or the transaction cannot be committed; the
// local table is then as it was.
MergeOutcome mergeRemoteRows(SqliteConnection& c, const RemoteRows& remote);

} // namespace tv
