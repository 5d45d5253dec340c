#include "backup_restorer.h"

#include "core/offline/feature_made_tables.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/offline/sync_queue.h"
#include "core/utils/notice_log.h"
#include "features/backup/data/backup_values.h"
#include "features/backup/data/restored_book_rules.h"
#include "features/backup/data/restored_stock.h"
#include "features/backup/models/backup_error.h"
#include "features/backup/models/backup_format.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

#include <optional>

namespace tv {

namespace {

namespace fmt = backup_format;
using sync_columns::kStatus;
using sync_columns::kUpdated;

constexpr int kRestoreProgressEvery = 2000;
const QString kId = QStringLiteral("id");

// When a row was last changed, as far as it says: its sync stamp, else its own update time.
std::optional<QDateTime> changedAt(const QVariant& syncStamp, const QVariant& updatedAt)
{
    for (const QVariant& v : {syncStamp, updatedAt}) {
        const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (t.isValid())
            return t.toUTC();
    }
    return std::nullopt;
}

bool isWaiting(const QString& status)
{
    return !status.isEmpty() && status != QLatin1String("synced");
}

// A table's rows in the document: a missing or non-array member holds none.
QJsonArray rowsOf(const QJsonObject& tables, const QString& table)
{
    return tables.value(table).toArray();
}

// One table's layout and the records of it that wait for the backend.
struct LocalTable {
    QStringList columns;
    bool synced = false;
    bool hasUpdatedAt = false;
    bool hasBusiness = false;
    QSet<QString> waiting;
    QByteArray stateSql; // one look-up text per table: rows of a table share it
};

struct LocalState {
    bool exists = false;
    bool waiting = false;
    std::optional<QDateTime> changed;
    QString businessId;
};

QByteArray stateSqlOf(const QString& table, const LocalTable& layout)
{
    QString select = QStringLiteral("SELECT id");
    if (layout.synced)
        select += QStringLiteral(", _sync_status, _local_updated_at");
    if (layout.hasUpdatedAt)
        select += QStringLiteral(", updated_at");
    if (layout.hasBusiness)
        select += QStringLiteral(", business_id");
    return (select + " FROM " + table + " WHERE id = ? LIMIT 1").toUtf8();
}

LocalState localStateOf(SqliteConnection& c, const LocalTable& layout, const QString& id)
{
    const QList<QVariantMap> rows = c.query(layout.stateSql, {id});
    if (rows.isEmpty())
        return {};
    const QVariantMap& r = rows.first();
    return {true, layout.waiting.contains(id) || isWaiting(r.value(kStatus).toString()),
            changedAt(r.value(kUpdated), r.value(QStringLiteral("updated_at"))), r.value(fmt::kBusinessIdColumn).toString()};
}

bool namesABusiness(const QVariant& businessId)
{
    return !businessId.isNull() && !businessId.toString().isEmpty();
}

// The backup's copy replaces the local one only when it is known to be newer.
bool backupIsNewer(const LocalState& local, const QJsonObject& row)
{
    if (local.waiting)
        return false;
    const auto theirs = changedAt(row.value(kUpdated).toVariant(), row.value(QStringLiteral("updated_at")).toVariant());
    if (!theirs)
        return false;
    return !local.changed || *theirs > *local.changed;
}

// Whose rows a restore takes and where they go.
struct RestoreRules {
    // Rows are given this business; empty: they keep their own.
    QString active;
    // The business the backup was made of.
    QString backupBusiness;
};

// What a restore does with one row of the document; the check of the books and the writing ask
// the same question, so they never disagree about which rows go in.
struct RowPlan {
    enum class Kind { skipped, otherBusiness, keptLocal, written };
    Kind kind = Kind::skipped;
    QString id;
    QVariantMap values; // written: the row as it is stored, its sync columns aside
    bool existed = false;
    bool unowned = false; // written without a business, to join the active one when the user agrees
};

// None for a table this device does not keep.
std::optional<LocalTable> layoutOf(SqliteConnection& c, const QString& table)
{
    LocalTable layout;
    layout.columns = c.columns(table);
    if (layout.columns.isEmpty())
        return std::nullopt;
    layout.synced = !fmt::isLocalOnly(table) && layout.columns.contains(kStatus) && layout.columns.contains(kUpdated);
    layout.hasUpdatedAt = layout.columns.contains(QStringLiteral("updated_at"));
    layout.hasBusiness = table != fmt::kBusinesses && layout.columns.contains(fmt::kBusinessIdColumn);
    if (layout.synced)
        layout.waiting = SyncQueue::recordsWithChanges(c, table);
    layout.stateSql = stateSqlOf(table, layout);
    return layout;
}

RowPlan planOf(SqliteConnection& c, const LocalTable& layout, const QJsonValue& v, const RestoreRules& rules)
{
    RowPlan plan;
    const QJsonObject row = v.toObject();
    const QString id = row.value(kId).isString() ? row.value(kId).toString() : QString();
    if (!v.isObject() || id.isEmpty())
        return plan;
    plan.id = id;
    QVariantMap values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (it.key() == kStatus || it.key() == kUpdated)
            continue;
        if (it->isObject() || it->isArray())
            return plan;
        values.insert(it.key(), it->toVariant());
    }
    const QString& active = rules.active;
    const LocalState local = localStateOf(c, layout, id);
    // A record another business keeps on this device stays that business's.
    if (local.exists && !active.isEmpty() && !local.businessId.isEmpty() && local.businessId != active) {
        plan.kind = RowPlan::Kind::otherBusiness;
        return plan;
    }
    // A row without a business is only taken from a backup of this business, and stays
    // without one until the user has agreed to add it; a record the active business
    // already keeps stays the active business's.
    const bool unowned = layout.hasBusiness && !namesABusiness(values.value(fmt::kBusinessIdColumn)) && local.businessId != active;
    if (unowned && !active.isEmpty() && rules.backupBusiness != active)
        return plan;
    if (!active.isEmpty() && unowned)
        values.insert(fmt::kBusinessIdColumn, QStringLiteral("")); // the tables keep "no business" as the empty text
    else if (!active.isEmpty() && (values.contains(fmt::kBusinessIdColumn) || layout.hasBusiness))
        values.insert(fmt::kBusinessIdColumn, active);
    if (local.exists && !backupIsNewer(local, row)) {
        plan.kind = RowPlan::Kind::keptLocal;
        return plan;
    }
    plan.kind = RowPlan::Kind::written;
    plan.values = std::move(values);
    plan.existed = local.exists;
    plan.unowned = unowned && !active.isEmpty();
    return plan;
}

} // namespace

QJsonObject BackupRestorer::parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // The decoder's own words ("unterminated string") tell a shop owner nothing.
    if (error.error != QJsonParseError::NoError)
        throw BackupError(QStringLiteral("The backup file is damaged or incomplete (it breaks off or was changed near character %1), "
                                         "so nothing was restored.")
                              .arg(error.offset));
    if (!doc.isObject())
        throw BackupError(QStringLiteral("The backup file does not hold a JSON object."));
    return doc.object();
}

void BackupRestorer::check(SqliteConnection& c, const QJsonObject& document)
{
    if (!document.value(fmt::member::tables).isObject())
        throw BackupError(QStringLiteral("Invalid backup data format: missing tables"));
    if (document.value(fmt::member::app).toString() != fmt::kAppName)
        throw BackupError(QStringLiteral("This file is not a Talvoro backup."));
    const QJsonValue version = document.value(fmt::member::backupVersion);
    if (!version.isDouble() || version.toDouble() != fmt::kBackupVersion)
        throw BackupError(QStringLiteral("This backup was made by a version of Talvoro that this app cannot read (backup version %1).")
                              .arg(version.isDouble() ? QString::number(version.toDouble()) : QStringLiteral("unknown")));

    const QJsonObject tables = document.value(fmt::member::tables).toObject();
    for (const QString& table : fmt::tables()) {
        const QStringList layout = c.columns(table);
        if (layout.isEmpty())
            continue; // kept nowhere on this device: its rows are skipped and counted
        const QHash<QString, backup_values::Kind> kinds = backup_values::kindsOf(c, table);
        for (const QJsonValue& v : rowsOf(tables, table)) {
            const QJsonObject row = v.toObject();
            for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
                if (it.key() == kStatus || it.key() == kUpdated)
                    continue;
                if (!layout.contains(it.key()))
                    throw BackupError(QStringLiteral("The backup's table %1 has a column this app does not know: %2").arg(table, it.key()));
                if (const std::optional<QString> problem = backup_values::problemOf(kinds.value(it.key(), backup_values::Kind::other), *it))
                    throw BackupError(QStringLiteral("The backup cannot be restored: in its table %1, the %2 of record %3 %4.")
                                          .arg(table, it.key(), row.value(kId).toString().left(40), *problem));
            }
        }
    }
}

BackupSummary BackupRestorer::inspect(SqliteConnection& c, const QJsonObject& document)
{
    check(c, document);
    const QJsonObject tables = document.value(fmt::member::tables).toObject();
    BackupSummary summary;
    for (const QString& table : fmt::tables())
        summary.records += int(rowsOf(tables, table).size());
    const QDateTime created = QDateTime::fromString(document.value(fmt::member::createdAt).toString(), Qt::ISODateWithMs);
    if (created.isValid())
        summary.createdAt = created.toUTC();
    return summary;
}

RestoreOutcome BackupRestorer::restore(SqliteConnection& c, const QJsonObject& document, const Target& target, const RowProgress& progress,
                                       QHash<QString, QJsonArray>* bookRecords)
{
    // A book whose feature has not run on this device yet has no tables to take its rows.
    feature_made_tables::makeAll(c);
    check(c, document);
    const QJsonObject tables = document.value(fmt::member::tables).toObject();
    RestoreRules rules;
    rules.active = target.activeBusinessId;
    rules.backupBusiness = document.value(fmt::member::businessId).toString();
    if (rules.backupBusiness.isEmpty())
        rules.backupBusiness = rowsOf(tables, fmt::kBusinesses).at(0).toObject().value(kId).toString();

    int total = 0;
    for (const QString& table : fmt::tables())
        total += int(rowsOf(tables, table).size());

    // The rows the books hold together are checked as the database will hold them, before any is
    // written and in the same transaction, so no write of the counter's slips in between.
    SqliteTransaction tx(c);
    restored_book_rules::Rows bookRows;
    for (const QString& table : restored_book_rules::tables()) {
        const std::optional<LocalTable> layout = layoutOf(c, table);
        if (!layout)
            continue;
        for (const QJsonValue& v : rowsOf(tables, table)) {
            const RowPlan plan = planOf(c, *layout, v, rules);
            if (!plan.id.isEmpty())
                bookRows.inBackup[table].insert(plan.id);
            if (plan.kind == RowPlan::Kind::written)
                bookRows.taken[table].add(plan.id, plan.values);
        }
    }
    if (const QList<BackupPhrase> faults = restored_book_rules::faultsOf(c, bookRows); !faults.isEmpty())
        throw BackupError(faults);

    const QHash<QString, double> moved = restored_stock::movedByProduct(rowsOf(tables, restored_stock::kMovements));

    RestoreOutcome out;
    int done = 0;
    for (const QString& table : fmt::tables()) {
        const QJsonArray rows = rowsOf(tables, table);
        if (rows.isEmpty())
            continue;
        if (target.books.contains(table)) {
            if (bookRecords)
                bookRecords->insert(table, rows);
            done += int(rows.size());
            continue;
        }
        // The active business keeps its own row; a table this device does not keep has nowhere to go.
        const bool ownBusinessRow = table == fmt::kBusinesses && !rules.active.isEmpty();
        const std::optional<LocalTable> layout = ownBusinessRow ? std::nullopt : layoutOf(c, table);
        if (!layout) {
            if (!ownBusinessRow)
                out.skipped += int(rows.size());
            done += int(rows.size());
            continue;
        }
        RowWriter writer(c, table);

        for (const QJsonValue& v : rows) {
            if (++done % kRestoreProgressEvery == 0 && progress)
                progress(done, total);
            const RowPlan plan = planOf(c, *layout, v, rules);
            switch (plan.kind) {
            case RowPlan::Kind::skipped:
                ++out.skipped;
                continue;
            case RowPlan::Kind::otherBusiness:
                ++out.otherBusiness;
                continue;
            case RowPlan::Kind::keptLocal:
                ++out.keptLocal;
                continue;
            case RowPlan::Kind::written:
                break;
            }
            try {
                SqliteSavepoint one(c);
                QVariantMap stored = plan.values;
                if (layout->synced) {
                    // A record the backend already has is brought up to date; any other is sent as new.
                    stored.insert(kStatus, plan.existed ? QStringLiteral("pending_update") : QStringLiteral("pending_create"));
                    stored.insert(kUpdated, target.stamp);
                }
                writer.replace(stored.keys(), stored.values());
                if (layout->synced) {
                    QVariantMap payload = plan.values;
                    payload.insert(kId, plan.id);
                    if (!plan.existed && table == restored_stock::kProducts)
                        restored_stock::takeOutMovements(payload, moved);
                    SyncQueue::enqueueOn(c, plan.existed ? SyncOperation::update : SyncOperation::insert, plan.id, table, payload, target.stamp);
                }
                one.release();
                ++(plan.existed ? out.updated : out.added);
                if (plan.unowned)
                    out.unowned[table] << plan.id;
            } catch (const std::exception& e) {
                notice(QStringLiteral("Error restoring record to ") + table + QStringLiteral(": "), QString::fromUtf8(e.what()));
                ++out.skipped;
            }
        }
    }
    tx.commit();
    if (progress)
        progress(total, total);
    return out;
}

} // namespace tv
