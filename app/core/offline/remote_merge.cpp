#include "remote_merge.h"

#include "core/utils/clock.h"

#include "core/utils/notice_log.h"
#include "sqlite_connection.h"
#include "sync_columns.h"
#include "sync_queue.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace tv {

using sync_columns::kStatus;
using sync_columns::kUpdated;

namespace {


// The statement that stores rows of one column set, built once per set: rows of one answer
// nearly always share their columns.
class MergeStatement {
public:
    MergeStatement(SqliteConnection& c, const QString& table, MergeRule rule) : m_conn(c), m_table(table), m_rule(rule) {}

    void store(const QStringList& columns, const QVariantList& values)
    {
        if (columns != m_columns) {
            m_columns = columns;
            m_sql = sqlFor(columns);
        }
        m_conn.run(m_sql, values);
    }

private:
    QByteArray sqlFor(const QStringList& columns) const
    {
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        if (m_rule == MergeRule::wholeRow)
            return ("INSERT OR REPLACE INTO " + m_table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8();
        // Columns the remote row lacks keep their local values.
        QStringList sets;
        for (const QString& col : columns)
            if (col != QLatin1String("id"))
                sets << col + QStringLiteral(" = excluded.") + col;
        return ("INSERT INTO " + m_table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ") ON CONFLICT(id) DO UPDATE SET "
                + sets.join(", "))
            .toUtf8();
    }

    SqliteConnection& m_conn;
    QString m_table;
    MergeRule m_rule;
    QStringList m_columns;
    QByteArray m_sql;
};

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
    remote.stamp = utcNowText();
    if (spec.preparePull)
        remote.adjust = spec.preparePull(context, businessId, remote.rows);
    remote.afterMerge = spec.afterMerge;
    return remote;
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

    MergeStatement statement(c, remote.table, remote.rule);
    QJsonArray remoteIds;
    QStringList columns;
    QVariantList values;
    for (const QJsonValue& v : remote.rows) {
        QJsonObject row = v.toObject();
        const QString id = idOf(row);
        if (id.isEmpty()) {
            ++out.kept;
            continue;
        }
        remoteIds.append(id);
        if (kept.contains(id)) {
            ++out.kept;
            continue;
        }
        if (remote.adjust)
            remote.adjust(row);
        columns.clear();
        values.clear();
        for (auto it = row.begin(); it != row.end(); ++it) {
            // A backend column this file does not have is left out rather than failing the row.
            if (!local.contains(it.key()) || it.key().startsWith(QLatin1Char('_')) || it.value().isObject() || it.value().isArray())
                continue;
            columns << it.key();
            values << it.value().toVariant();
        }
        columns << kStatus << kUpdated;
        values << QStringLiteral("synced") << stamp;
        try {
            statement.store(columns, values);
            ++out.stored;
        } catch (const SqliteError& e) {
            if (out.refused++ == 0)
                notice(QStringLiteral("Pull notice for %1: ").arg(remote.table), QString::fromUtf8(e.what()));
        }
    }
    const bool sweepSome = !remote.sweepIds.isEmpty();
    if ((remote.sweepDeleted || sweepSome) && !remote.businessId.isEmpty() && local.contains(QStringLiteral("business_id"))) {
        // Rows synced once that the backend no longer has were deleted on another device (or are no
        // longer this device's to read). An answer for some ids speaks for those ids only.
        QByteArray sql = "DELETE FROM " + remote.table.toUtf8()
            + " WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status = 'synced')"
              " AND id NOT IN (SELECT value FROM json_each(?)) AND id NOT IN ("
            + SyncQueue::recordsWithChangesSql() + ")";
        QVariantList binds{remote.businessId, QString::fromUtf8(QJsonDocument(remoteIds).toJson(QJsonDocument::Compact)), remote.table};
        if (sweepSome) {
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
