#include "remote_merge.h"

#include "core/sync/pull_points.h"
#include "core/utils/clock.h"

#include "core/utils/notice_log.h"
#include "sqlite_connection.h"
#include "sync_columns.h"
#include "sync_queue.h"

#include <sqlite3.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <algorithm>
#include <cstring>
#include <string>
#include <atomic>
#include <memory>
#include <vector>

namespace tv {

using sync_columns::kStatus;
using sync_columns::kUpdated;

namespace {


// The local columns a remote row may lack, with the value a row written without them holds (the
// column's default as the schema states it, or NULL).
using Defaults = QList<QPair<QString, QString>>;

Defaults defaultsOf(SqliteConnection& c, const QString& table)
{
    Defaults out;
    for (const QVariantMap& r : c.query("SELECT name, dflt_value FROM pragma_table_info(?)", {table})) {
        const QVariant value = r.value(QStringLiteral("dflt_value"));
        out.append({r.value(QStringLiteral("name")).toString(), value.isNull() ? QStringLiteral("NULL") : value.toString()});
    }
    return out;
}

// The statement that stores rows of one shape, with where each of the row's values goes. Rows of
// one answer nearly always share their keys, so the shape is worked out once and each later row
// only checked against it: its values are then bound straight from the JSON. A row stored here
// already just as the answer has it is not written again.
class MergeShape {
public:
    MergeShape(SqliteConnection& c, const QString& table, MergeRule rule, const QStringList& columns, qsizetype keyCount, QStringList nested,
               const Defaults& defaults)
        : m_db(c),
          m_columns(latin1Of(columns)),
          m_idColumn(int(columns.indexOf(QLatin1String("id")))),
          m_keyCount(keyCount),
          m_nested(latin1Of(nested)),
          m_statement(c, sqlFor(table, rule, columns, defaults)),
          m_replaceSql(rule == MergeRule::wholeRow ? replaceSql(table, columns) : QByteArray())
    {
    }

    enum class Stored { no, written, unchanged };
    // Stores the row when it has this shape: as many keys, each stored column among them with a
    // plain value, and the keys left out for holding an object or a list holding one still.
    // Answers no, storing nothing, for a row of another shape. textId: the row's id as UTF-8 when
    // it is a text, which the caller read already (empty otherwise: the id is bound as it lies).
    Stored storeIfFits(const QJsonObject& row, const QByteArray& textId, const QByteArray& status, const QByteArray& stamp)
    {
        if (row.size() != m_keyCount)
            return Stored::no;
        for (const QByteArray& key : m_nested) {
            const QJsonValue v = row.value(QLatin1StringView(key));
            if (!v.isObject() && !v.isArray())
                return Stored::no;
        }
        if (!bindRow(m_statement, row, textId, status, stamp))
            return Stored::no;
        try {
            m_statement.run();
        } catch (const SqliteError&) {
            // Written over, the stored row clashes with another one on a key of its own: as a
            // whole-row replace it takes that one's place.
            if (m_replaceSql.isEmpty())
                throw;
            if (!m_replace)
                m_replace = std::make_unique<SqliteRowStatement>(m_db, m_replaceSql);
            bindRow(*m_replace, row, textId, status, stamp);
            m_replace->run();
            return Stored::written;
        }
        return sqlite3_changes(m_db.raw()) > 0 ? Stored::written : Stored::unchanged;
    }

private:
    bool bindRow(SqliteRowStatement& statement, const QJsonObject& row, const QByteArray& textId, const QByteArray& status,
                 const QByteArray& stamp)
    {
        const int n = int(m_columns.size());
        for (int i = 0; i < n; ++i) {
            // Looked up once a row: the merge read it already to tell kept rows apart.
            if (i == m_idColumn && !textId.isEmpty()) {
                statement.bindText(i, textId);
                continue;
            }
            const QJsonValue v = row.value(QLatin1StringView(m_columns[i]));
            if (v.isUndefined() || v.isObject() || v.isArray())
                return false;
            statement.bind(i, v);
        }
        statement.bindText(n, status);
        statement.bindText(n + 1, stamp);
        return true;
    }

    // The keys as Latin-1 (the local table's column names are plain ASCII): a row's keys are
    // looked up by a byte compare rather than one against UTF-16, for every column of every row.
    static std::vector<QByteArray> latin1Of(const QStringList& keys)
    {
        std::vector<QByteArray> out;
        out.reserve(keys.size());
        for (const QString& k : keys)
            out.push_back(k.toLatin1());
        return out;
    }

    static QString insertHead(const QString& verb, const QString& table, QStringList columns)
    {
        columns << kStatus << kUpdated;
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        return verb + QStringLiteral(" INTO ") + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    }

    static QByteArray replaceSql(const QString& table, const QStringList& columns)
    {
        return insertHead(QStringLiteral("INSERT OR REPLACE"), table, columns).toUtf8();
    }

    // An update in place, never a delete and an insert, and only where the stored row differs.
    // Replacing a row whole leaves the local columns the remote row lacks at their defaults: the
    // update sets them so too. Any other key the new row clashes on is replaced as before.
    static QByteArray sqlFor(const QString& table, MergeRule rule, const QStringList& columns, const Defaults& defaults)
    {
        QStringList sets, differs;
        for (const QString& col : columns + QStringList{kStatus}) {
            if (col == QLatin1String("id"))
                continue;
            sets << col + QStringLiteral(" = excluded.") + col;
            differs << col + QStringLiteral(" IS NOT excluded.") + col;
        }
        sets << kUpdated + QStringLiteral(" = excluded.") + kUpdated;
        if (rule == MergeRule::wholeRow)
            for (const auto& [col, value] : defaults)
                if (col != QLatin1String("id") && col != kStatus && col != kUpdated && !columns.contains(col)) {
                    sets << col + QStringLiteral(" = ") + value;
                    differs << col + QStringLiteral(" IS NOT ") + value;
                }
        const QString verb = rule == MergeRule::wholeRow ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT");
        // A stored row with a change of its own waiting is never written over, whatever the
        // merge found before it (it looks for such rows of the answer's business only).
        return (insertHead(verb, table, columns) + QStringLiteral(" ON CONFLICT(id) DO UPDATE SET ") + sets.join(", ")
                + QStringLiteral(" WHERE (") + kStatus + QStringLiteral(" IS NULL OR ") + kStatus + QStringLiteral(" NOT LIKE 'pending_%') AND (")
                + differs.join(" OR ") + QStringLiteral(")"))
            .toUtf8();
    }

    SqliteConnection& m_db;
    std::vector<QByteArray> m_columns;
    int m_idColumn;
    qsizetype m_keyCount;
    std::vector<QByteArray> m_nested;
    SqliteRowStatement m_statement;
    QByteArray m_replaceSql;
    std::unique_ptr<SqliteRowStatement> m_replace;
};

// The shape of a row that fits none seen yet: the backend columns this file has, in the row's
// order, less the private ones and those holding an object or a list (a backend column this file
// does not have is left out rather than failing the row).
std::unique_ptr<MergeShape> shapeOf(SqliteConnection& c, const RemoteRows& remote, const QSet<QString>& local, const Defaults& defaults,
                                    const QJsonObject& row)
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
    return std::make_unique<MergeShape>(c, remote.table, remote.rule, columns, row.size(), nested, defaults);
}

// The row's id; `text` gets it as UTF-8 when the answer gives it as a text.
QString idOf(const QJsonObject& row, QByteArray* text = nullptr)
{
    const QJsonValue v = row.value(QLatin1String("id"));
    if (v.isString()) {
        QString id = v.toString();
        if (text)
            *text = id.toUtf8();
        return id;
    }
    if (v.isDouble())
        return v.toVariant().toString();
    return {};
}

// The answer's ids the sweep must leave, looked up in memory by the sweep's one statement
// (tv_merge_answered(id)): a list of every id handed to SQL cost a fifth of a merge that found
// every row as answered, and a set of separate byte arrays a quarter (each id an allocation of
// its own, hashed and compared where it lay, and freed one by one). Here the ids lie in one block
// and their places in one open table holding each id's hash. Ids are kept as UTF-8, as SQLite
// hands the column over, so a look-up converts nothing.
class MergeIdSet {
public:
    void reserve(qsizetype count)
    {
        m_bytes.reserve(std::size_t(count) * 36);
        std::size_t places = 16;
        while (places < std::size_t(count) * 2)
            places *= 2;
        if (places > m_slots.size())
            rehash(places);
    }
    bool isEmpty() const { return m_count == 0; }
    void insert(QByteArrayView id)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            rehash(std::max<std::size_t>(16, m_slots.size() * 2));
        const std::size_t hash = qHashBits(id.data(), std::size_t(id.size()), 0);
        Slot& slot = m_slots[find(id, hash)];
        if (slot.at != kEmpty)
            return;
        slot = {hash, m_bytes.size(), std::size_t(id.size())};
        m_bytes.append(id.data(), std::size_t(id.size()));
        ++m_count;
    }
    bool contains(QByteArrayView id) const
    {
        if (m_count == 0)
            return false;
        return m_slots[find(id, qHashBits(id.data(), std::size_t(id.size()), 0))].at != kEmpty;
    }

private:
    static constexpr std::size_t kEmpty = std::size_t(-1);
    struct Slot {
        std::size_t hash = 0;
        std::size_t at = kEmpty;
        std::size_t size = 0;
    };
    // The slot holding the id, or the empty one where it would go.
    std::size_t find(QByteArrayView id, std::size_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.at == kEmpty
                || (slot.hash == hash && slot.size == std::size_t(id.size()) && std::memcmp(m_bytes.data() + slot.at, id.data(), slot.size) == 0))
                return i;
        }
    }
    void rehash(std::size_t places)
    {
        std::vector<Slot> old(places);
        old.swap(m_slots);
        const std::size_t mask = places - 1;
        for (const Slot& slot : old) {
            if (slot.at == kEmpty)
                continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].at != kEmpty)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }
    std::vector<Slot> m_slots;
    std::string m_bytes;
    std::size_t m_count = 0;
};

// The set of the merge running on this thread.
thread_local const MergeIdSet* t_answered = nullptr;

void mergeAnswered(sqlite3_context* ctx, int, sqlite3_value** args)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    if (!t_answered || t_answered->isEmpty())
        sqlite3_result_int(ctx, 0);
    else if (!bytes)
        sqlite3_result_null(ctx); // as NOT IN has it: a NULL id is in no list, nor out of one
    else
        sqlite3_result_int(ctx, t_answered->contains(QByteArrayView(bytes, sqlite3_value_bytes(args[0]))) ? 1 : 0);
}

class AnsweredIds {
public:
    AnsweredIds(SqliteConnection& c, const MergeIdSet& ids)
    {
        if (c.scalar("SELECT count(*) FROM pragma_function_list WHERE name = 'tv_merge_answered'").toInt() == 0
            && sqlite3_create_function_v2(c.raw(), "tv_merge_answered", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, mergeAnswered, nullptr, nullptr,
                                          nullptr)
                != SQLITE_OK)
            throw SqliteError(std::string("merge functions: ") + sqlite3_errmsg(c.raw()));
        t_answered = &ids;
    }
    ~AnsweredIds() { t_answered = nullptr; }
    AnsweredIds(const AnsweredIds&) = delete;
};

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
    remote.holdBeforeMerge = spec.holdBeforeMerge;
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

QByteArray pendingRowsSql(SqliteConnection& c, const QString& table, bool ofBusiness)
{
    // Without statistics the planner may take another index led by business_id (a bill's number),
    // which reads every row of the business: the pending rows' own index is named.
    const QString index = QStringLiteral("idx_%1_pending").arg(table);
    const bool indexed = c.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {index}).toInt() == 1;
    return "SELECT id FROM " + table.toUtf8() + (indexed ? " INDEXED BY " + index.toUtf8() : QByteArray()) + " WHERE "
        + (ofBusiness ? "business_id = ? AND " : "") + "_sync_status LIKE 'pending_%'";
}

MergeOutcome mergeRemoteRows(SqliteConnection& c, const RemoteRows& remote)
{
    const QStringList layout = c.columns(remote.table);
    if (layout.isEmpty())
        throw SqliteError(("no local table " + remote.table).toStdString());
    const QSet<QString> local(layout.cbegin(), layout.cend());
    const Defaults defaults = remote.rule == MergeRule::wholeRow ? defaultsOf(c, remote.table) : Defaults();

    MergeOutcome out;
    const QString& stamp = remote.stamp;
    SqliteTransaction tx(c);
    // Read before the rows overwrite them; a record taken later in the merge is settled as before.
    TableSpec::PutBack putBack;
    if (remote.holdBeforeMerge && TableSpecs::of(remote.table).movedBy.isEmpty())
        putBack = remote.holdBeforeMerge(c, remote.rows, std::nullopt);
    else if (remote.holdBeforeMerge && remote.sent)
        if (const std::optional<QStringList> taken = remote.sent->since(TableSpecs::of(remote.table).movedBy, remote.sentMark);
            !taken || !taken->isEmpty())
            putBack = remote.holdBeforeMerge(c, remote.rows, taken);
    // A change that waits, is being sent or failed and waits for its retry is never overwritten,
    // nor a row marked pending by a write whose queue entry is gone.
    QSet<QString> kept = SyncQueue::recordsWithChanges(c, remote.table);
    // Those of the answer's business are found by its index, not by reading the whole table; one
    // of another business the answer names after all is left alone by the statement itself.
    const bool ofBusiness = !remote.businessId.isEmpty() && local.contains(QStringLiteral("business_id"));
    for (const QVariantMap& r : c.query(pendingRowsSql(c, remote.table, ofBusiness), ofBusiness ? QVariantList{remote.businessId} : QVariantList{}))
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
    MergeIdSet answered;
    answered.reserve(remote.present ? remote.present->size() : remote.rows.size());
    // A check's ids are the ones the sweep leaves.
    if (remote.present)
        for (const QJsonValue& v : *remote.present)
            if (const QString id = idOf(v.toObject()); !id.isEmpty())
                answered.insert(id.toUtf8());
    for (const QJsonValue& v : remote.rows) {
        QJsonObject row = v.toObject();
        QByteArray textId;
        const QString id = idOf(row, &textId);
        if (id.isEmpty()) {
            ++out.kept;
            continue;
        }
        const QByteArray key = textId.isEmpty() ? id.toUtf8() : textId;
        if (sweepSome)
            answered.insert(key);
        if (kept.contains(id)) {
            ++out.kept;
            if (!sweepSome)
                answered.insert(key);
            continue;
        }
        if (remote.adjust) {
            remote.adjust(row);
            // The adjuster may have given the row another id: bound as it now lies.
            textId.clear();
        }
        try {
            // Values a shape bound before it found the row is not of it are bound again, or
            // cleared, by that shape's next row.
            MergeShape::Stored stored = shape ? shape->storeIfFits(row, textId, synced, stampText) : MergeShape::Stored::no;
            if (stored == MergeShape::Stored::no) {
                for (const auto& known : shapes)
                    if (known.get() != shape && (stored = known->storeIfFits(row, textId, synced, stampText)) != MergeShape::Stored::no) {
                        shape = known.get();
                        break;
                    }
            }
            if (stored == MergeShape::Stored::no) {
                shapes.push_back(shapeOf(c, remote, local, defaults, row));
                shape = shapes.back().get();
                stored = shape->storeIfFits(row, textId, synced, stampText);
                if (stored == MergeShape::Stored::no)
                    throw SqliteError("a row of no shape");
            }
            ++out.stored;
            if (stored == MergeShape::Stored::unchanged) {
                ++out.unchanged;
                // Not written, so without this merge's stamp: the sweep is told it is answered.
                if (!sweepSome)
                    answered.insert(key);
            }
        } catch (const SqliteError& e) {
            if (!sweepSome)
                answered.insert(key);
            if (out.refused++ == 0)
                notice(QStringLiteral("Pull notice for %1: ").arg(remote.table), QString::fromUtf8(e.what()));
        }
    }
    if ((remote.sweepDeleted || sweepSome || remote.present) && !remote.businessId.isEmpty() && local.contains(QStringLiteral("business_id"))) {
        // Rows synced once that the backend no longer has were deleted on another device (or are no
        // longer this device's to read). An answer for some ids speaks for those ids only.
        QByteArray sql = "DELETE FROM " + remote.table.toUtf8() + " WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status = 'synced')";
        QVariantList binds{remote.businessId};
        if (remote.present) {
            // The ids the backend holds are the answered ones below.
        } else if (!sweepSome) {
            // The rows this merge wrote are the answer's: no list of every id is built. Tested
            // first, so an answer that wrote every row looks up no list at all.
            sql += " AND (" + kUpdated.toUtf8() + " IS NULL OR " + kUpdated.toUtf8() + " <> ?)";
            binds << stamp;
        } else {
            sql += " AND id IN (SELECT value FROM json_each(?))";
            binds << QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(remote.sweepIds)).toJson(QJsonDocument::Compact));
        }
        if (!remote.askedAt.isEmpty()) {
            sql += " AND (" + kUpdated.toUtf8() + " IS NULL OR " + kUpdated.toUtf8() + " < ?)";
            binds << remote.askedAt;
        }
        sql += " AND NOT tv_merge_answered(id) AND id NOT IN (" + QByteArray(SyncQueue::recordsWithChangesSql())
            + ") AND id NOT IN (SELECT value FROM json_each(?))";
        binds << remote.table << QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(remote.changingWhenAsked)).toJson(QJsonDocument::Compact));
        const AnsweredIds lookup(c, answered);
        out.swept = c.run(sql, binds);
    }
    // Taken by the backend after the rows were asked for: the answer may have been made before
    // they arrived (and, when they are no longer all known, it may lack some).
    const std::optional<QStringList> sentSinceAsked =
        remote.sent ? remote.sent->since(TableSpecs::of(remote.table).movedBy, remote.sentMark) : QStringList();
    if (remote.afterMerge)
        out.then = remote.afterMerge(c, remote.businessId, remote.rows, sentSinceAsked.value_or(QStringList()));
    if (putBack)
        putBack(c);
    if (!remote.changePoint.isEmpty() && !remote.businessId.isEmpty() && out.kept == 0 && out.refused == 0 && sentSinceAsked
        && sentSinceAsked->isEmpty())
        pull_points::remember(c, remote.changePointName.isEmpty() ? remote.table : remote.changePointName, remote.businessId,
                              {remote.changePoint, remote.changeAskedAt, remote.stamp});
    tx.commit();
    return out;
}

} // namespace tv
