#pragma once
// How far this file holds a table's rows of a business, as a point of the backend's: asked again
// from there, the backend answers only the rows written since. The point is stored with the rows
// it covers, in the merge's transaction; a file that holds no row of the business has no point.
// Rows written here since the point was asked for may no longer be as the backend has them (a sale
// whose movement the backend refused moved the stock here only), so they are asked for again by id.
#include "core/backend/backend_result.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace tv {

class BackendClient;
class SqliteConnection;

namespace pull_points {

// The backend's point now, to ask from after the read that follows; empty when the backend keeps
// none (an older server) or did not answer.
QCoro::Task<QString> ask(BackendClient& backend, std::chrono::milliseconds timeout);

// A pull round's point (ask()) and this file's time (utcNowText) just before it was asked: every
// table the round reads afterwards asks from there next time.
struct Round {
    QString point;
    QString askedAt;
};
QCoro::Task<Round> startRound(BackendClient& backend, std::chrono::milliseconds timeout);

// What the backend answers for a table's rows of the business written at or after a point.
struct Changes {
    // The rows written since, those asked for by id, and for bills those whose lines changed or
    // went since; in the order asked for.
    QJsonArray rows;
    // The ids of the rows deleted since.
    QStringList deleted;
    // What decides which rows the caller may read (a digest): when it changed since the table's
    // last check, rows this file holds may no longer be the caller's to read.
    QString reach;
};
// One request: the rows the table's pull asks for from the point (plus those ids) and the ids
// deleted since, under the caller's own row rules.
QCoro::Task<BackendResult<Changes>> changedSince(BackendClient& backend, QString table, QString businessId, QString point, QStringList ids,
                                                 QString orderColumn, bool ascending, std::chrono::milliseconds timeout);
// The backend keeps no such answer (an older server): every row is asked for instead.
bool keepsNoChanges(const BackendError& error);

struct Since {
    QString point;
    // This file's time (utcNowText) when that point was asked for, and the stamp the merge of its
    // answer gave the rows it wrote (those are as the backend has them).
    QString askedAt;
    QString stamp;
};

// Where to ask the table's rows from, or nothing (ask for all): none stored, the file holds no
// row of the business (emptied since), or `now` lies before the stored point (another backend).
// An empty `now` (the round's point could not be read) asks from the stored point all the same:
// the answer then stores no point, so the next round with one asks from there again and checks
// it. The point is kept under its name (the table's, unless told otherwise).
std::optional<Since> since(SqliteConnection& c, const QString& table, const QString& businessId, const QString& now, const QString& name = {});

// The ids of the business's rows written in this file (updated_at, which a write here sets, or
// _local_updated_at, which every write and merge sets) at or after the point's asking, other than
// by the merge of its answer; nothing when more than `limit` were (asking for all of them costs
// less).
std::optional<QStringList> writtenHereSince(SqliteConnection& c, const QString& table, const QString& businessId, const Since& since, int limit);

// What a table's pull asked the backend for, told to the merge of its answer.
struct Asked {
    // Rows asked for by id: those the answer lacks are swept, and no other row. None (and not
    // changedOnly): the whole table, whose answer sweeps what it lacks.
    QStringList ids;
    // Only the rows written since a point: what the answer lacks stays, but the rows deleted since.
    bool changedOnly = false;
    QStringList deleted;
    // The point to store with the answer, and this file's time when it was asked for.
    QString point;
    QString askedAt;
    // The name the point is kept under (empty: the table's).
    QString pointName;
    // What the backend had taken from this file when asked (SentLog::mark).
    quint64 sentMark = 0;
};

// When the file last checked which of the table's rows of the business the backend still has for
// it (a whole pull checks too), and the reach it checked under (empty: not known, taken from the
// next answer). A changed-only pull never names a row the caller may no longer read: the check
// sweeps them, when the reach changed, and once a day. None kept yet (a file from before checks
// were kept): the next answer's reach is taken, and the day counted from then.
struct Check {
    QString reach;
    QDateTime at;
};
std::optional<Check> lastCheck(SqliteConnection& c, const QString& table, const QString& businessId);
// What the rows of a table need beyond a changed-only answer read within `reach`: a whole answer
// when the reach changed since the last check (rows may also have come into it unnamed), the ids
// the backend holds when the check is a day old, else nothing.
enum class CheckDue { none, ids, whole };
CheckDue checkDue(const std::optional<Check>& last, const QString& reach, const QDateTime& now);
void rememberCheck(SqliteConnection& c, const QString& table, const QString& businessId, const Check& check);

// Stores the point under its name (a table's) for the business (inside the caller's transaction),
// unless it was asked for before every point was last forgotten.
void remember(SqliteConnection& c, const QString& name, const QString& businessId, const Since& point);

// Forgets every stored point, so the next pull of each table asks for all its rows: a change made
// here that the backend never took may have moved rows here it never moved (a sale's stock). An
// answer asked before then and merged after stores no point either.
void forgetAll(SqliteConnection& c);

} // namespace pull_points
} // namespace tv
