#include "remote_merge.h"

#include "core/utils/clock.h"

#include "core/utils/notice_log.h"
#include "sqlite_connection.h"
#include "sync_columns.h"
#include "sync_queue.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace tv {

using sync_columns::kStatus;
using sync_columns::kUpdated;

namespace {


// The statement that stores rows of one shape, with where each of the row's values goes. Rows of
// one answer nearly always share their keys, so the shape is worked out once and each later row
// only checked against it: its values are then bound straight from the JSON.
class MergeShape {
public:
    MergeShape(SqliteConnection& c, const QString& table, MergeRule rule, const QStringList& columns, qsizetype keyCount, QStringList nested)
        : m_columns(columns), m_keyCount(keyCount), m_nested(std::move(nested)), m_statement(c, sqlFor(table, rule, columns))
    {
    }

    // Stores the row when it has this shape: as many keys, each stored column among them with a
    // plain value, and the keys left out for holding an object or a list holding one still.
    // Answers false, storing nothing, for a row of another shape.
    bool storeIfFits(const QJsonObject& row, const QByteArray& status, const QByteArray& stamp)
    {
        if (row.size() != m_keyCount)
            return false;
        const int n = int(m_columns.size());
        for (int i = 0; i < n; ++i) {
            const QJsonValue v = row.value(m_columns[i]);
            if (v.isUndefined() || v.isObject() || v.isArray())
                return false;
            m_statement.bind(i, v);
        }
        for (const QString& key : m_nested) {
            const QJsonValue v = row.value(key);
            if (!v.isObject() && !v.isArray())
                return false;
        }
        m_statement.bindText(n, status);
        m_statement.bindText(n + 1, stamp);
        m_statement.run();
        return true;
    }

private:
    static QByteArray sqlFor(const QString& table, MergeRule rule, QStringList columns)
    {
        columns << kStatus << kUpdated;
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        if (rule == MergeRule::wholeRow)
            return ("INSERT OR REPLACE INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8();
        // Columns the remote row lacks keep their local values.
        QStringList sets;
        for (const QString& col : columns)
            if (col != QLatin1String("id"))
                sets << col + QStringLiteral(" = excluded.") + col;
        return ("INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ") ON CONFLICT(id) DO UPDATE SET "
                + sets.join(", "))
            .toUtf8();
    }

    QStringList m_columns;
    qsizetype m_keyCount;
    QStringList m_nested;
    SqliteRowStatement m_statement;
};

// The shape of a row that fits none seen yet: the backend columns this file has, in the row's
// order, less the private ones and those holding an object or a list (a backend column this file
// does not have is left out rather than failing the row).
std::unique_ptr<MergeShape> shapeOf(SqliteConnection& c, const RemoteRows& remote, const QSet<QString>& local, const QJsonObject& row)
{
    QStringList columns, nested;
    for (auto it = row.begin(); it != row.end(); ++it) {
        const QString key = it.key();
        if (!local.contains(key) || key.startsWith(QLatin1Char('_')))
            continue;
        if (it.value().isObject() || it.value().isArray())
            nested << key;
        else
            columns << key;
    }
    return std::make_unique<MergeShape>(c, remote.table, remote.rule, columns, row.size(), nested);
}

QString idOf(const QJsonObject& row)
{
    const QJsonValue v = row.value(QLatin1String("id"));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return v.toVariant().toString();
    return {};
}

} // namespace

RemoteRows remoteRowsFor(AppContext& context, const TableSpec& spec, QJsonArray rows, const QString& businessId, bool sweepDeleted)
{
    RemoteRows remote;
    remote.table = spec.name;
    remote.rows = std::move(rows);
    remote.businessId = businessId;
    remote.sweepDeleted = sweepDeleted;
    remote.rule = spec.merge;
    remote.stamp = mergeStamp();
    if (spec.preparePull)
        remote.adjust = spec.preparePull(context, businessId, remote.rows);
    remote.afterMerge = spec.afterMerge;
    return remote;
}

QString mergeStamp()
{
    // The microseconds count the merges, so two merges in one millisecond (or under a clock that
    // stands still) still write stamps of their own.
    static std::atomic<int> merges{0};
    const int n = merges.fetch_add(1) % 1000;
    return Clock::instance().now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("%1Z").arg(n, 3, 10, QLatin1Char('0'));
}

void announcePulled(AppContext& context, const MergeOutcome& merged)
{
    if (merged.then)
        merged.then(context);
}

void rememberDeletedHere(SqliteConnection& c, const QString& table, const QString& id)
{
    const QDateTime now = Clock::instance().now().toUTC();
    c.run("INSERT OR REPLACE INTO _deleted_here (table_name, record_id, deleted_at) VALUES (?, ?, ?)",
          {table, id, now.toString(Qt::ISODateWithMs)});
    c.run("DELETE FROM _deleted_here WHERE deleted_at < ?", {now.addDays(-1).toString(Qt::ISODateWithMs)});
}

MergeOutcome mergeRemoteRows(SqliteConnection& c, const RemoteRows& remote)
{
    const QStringList layout = c.columns(remote.table);
    if (layout.isEmpty())
        throw SqliteError(("no local table " + remote.table).toStdString());
    const QSet<QString> local(layout.cbegin(), layout.cend());

    MergeOutcome out;
    const QString& stamp = remote.stamp;
    SqliteTransaction tx(c);
    // A change that waits, is being sent or failed and waits for its retry is never overwritten,
    // nor a row marked pending by a write whose queue entry is gone.
    QSet<QString> kept = SyncQueue::recordsWithChanges(c, remote.table);
    for (const QVariantMap& r : c.query(("SELECT id FROM " + remote.table + " WHERE _sync_status LIKE 'pending_%'").toUtf8()))
        kept.insert(r.value(QStringLiteral("id")).toString());
    for (const QVariantMap& r : c.query("SELECT record_id FROM _deleted_here WHERE table_name = ?", {remote.table}))
        kept.insert(r.value(QStringLiteral("record_id")).toString());

    const QByteArray synced = QByteArrayLiteral("synced");
    const QByteArray stampText = stamp.toUtf8();
    std::vector<std::unique_ptr<MergeShape>> shapes;
    MergeShape* shape = nullptr;
    const bool sweepSome = !remote.sweepIds.isEmpty();
    // The answer's ids, for a sweep of some ids; for a sweep of the whole table, only those of the
    // answer's rows this merge did not write (the written ones carry its stamp).
    QJsonArray answered;
    for (const QJsonValue& v : remote.rows) {
        QJsonObject row = v.toObject();
        const QString id = idOf(row);
        if (id.isEmpty()) {
            ++out.kept;
            continue;
        }
        if (sweepSome)
            answered.append(id);
        if (kept.contains(id)) {
            ++out.kept;
            if (!sweepSome)
                answered.append(id);
            continue;
        }
        if (remote.adjust)
            remote.adjust(row);
        try {
            // Values a shape bound before it found the row is not of it are bound again, or
            // cleared, by that shape's next row.
            if (!shape || !shape->storeIfFits(row, synced, stampText)) {
                const auto known = std::find_if(shapes.begin(), shapes.end(),
                                                [&](const auto& s) { return s.get() != shape && s->storeIfFits(row, synced, stampText); });
                if (known != shapes.end()) {
                    shape = known->get();
                } else {
                    shapes.push_back(shapeOf(c, remote, local, row));
                    shape = shapes.back().get();
                    if (!shape->storeIfFits(row, synced, stampText))
                        throw SqliteError("a row of no shape");
                }
            }
            ++out.stored;
        } catch (const SqliteError& e) {
            if (!sweepSome)
                answered.append(id);
            if (out.refused++ == 0)
                notice(QStringLiteral("Pull notice for %1: ").arg(remote.table), QString::fromUtf8(e.what()));
        }
    }
    if ((remote.sweepDeleted || sweepSome) && !remote.businessId.isEmpty() && local.contains(QStringLiteral("business_id"))) {
        // Rows synced once that the backend no longer has were deleted on another device (or are no
        // longer this device's to read). An answer for some ids speaks for those ids only.
        QByteArray sql = "DELETE FROM " + remote.table.toUtf8()
            + " WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status = 'synced')"
              " AND id NOT IN (SELECT value FROM json_each(?)) AND id NOT IN ("
            + SyncQueue::recordsWithChangesSql() + ") AND id NOT IN (SELECT value FROM json_each(?))";
        QVariantList binds{remote.businessId, QString::fromUtf8(QJsonDocument(answered).toJson(QJsonDocument::Compact)), remote.table,
                           QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(remote.changingWhenAsked)).toJson(QJsonDocument::Compact))};
        if (!remote.askedAt.isEmpty()) {
            sql += " AND (" + kUpdated.toUtf8() + " IS NULL OR " + kUpdated.toUtf8() + " < ?)";
            binds << remote.askedAt;
        }
        if (!sweepSome) {
            // The rows this merge wrote are the answer's: no list of every id is built.
            sql += " AND (" + kUpdated.toUtf8() + " IS NULL OR " + kUpdated.toUtf8() + " <> ?)";
            binds << stamp;
        } else {
            sql += " AND id IN (SELECT value FROM json_each(?))";
            binds << QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(remote.sweepIds)).toJson(QJsonDocument::Compact));
        }
        out.swept = c.run(sql, binds);
    }
    if (remote.afterMerge)
        out.then = remote.afterMerge(c, remote.businessId, remote.rows);
    tx.commit();
    return out;
}

} // namespace tv
