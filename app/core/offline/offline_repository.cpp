#include "offline_repository.h"

#include "connectivity_service.h"
#include "core/app_context.h"
#include "core/services/product_image_storage.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "offline_database.h"
#include "row_writer.h"
#include "sqlite_connection.h"
#include "sync_engine.h"
#include "sync_queue.h"

#include <QtCore/QSet>

namespace tv {

namespace {

const QString kStatus = QStringLiteral("_sync_status");
const QString kUpdated = QStringLiteral("_local_updated_at");

const QHash<QString, QStringList>& flagColumns()
{
    static const QHash<QString, QStringList> f{
        {"customers", {"is_archived"}},
        {"suppliers", {"is_archived"}},
        {"products", {"is_active"}},
        {"item_attributes", {"is_active"}},
        {"installments", {"reminder_enabled"}},
        {"profiles", {"is_biometric_enabled"}},
        {"fbr_settings", {"is_enabled", "is_tier1_retailer", "sandbox_tested", "is_production_authorized"}},
        {"pos_settings", {"auto_focus_search", "enable_sound_beep", "enable_wholesale_toggle", "allow_negative_stock",
                          "show_weight_calculator", "show_cash_register", "enable_rounding", "show_logo_on_receipt",
                          "show_customer_on_receipt", "show_tax_on_receipt", "show_discount_on_receipt",
                          "show_barcode_on_receipt", "show_cashier_on_receipt", "show_urdu_names"}},
        {"barcode_settings", {"show_business_name", "show_item_name", "show_price", "show_wholesale_price", "show_item_code",
                              "show_barcode_digits", "show_category", "show_brand", "show_unit", "show_rack"}},
    };
    return f;
}


// Maps and lists are never stored nor queued.
QVariantMap withoutNested(QVariantMap m)
{
    for (auto it = m.begin(); it != m.end();)
        it = isNested(it.value()) ? m.erase(it) : std::next(it);
    return m;
}

void fallback(const char* op, const QString& table, const std::exception& e)
{
    notice(QStringLiteral("OfflineRepository %1 fallback (%2): ").arg(QLatin1String(op), table), QString::fromUtf8(e.what()));
}

SqliteConnection& db()
{
    return OfflineDatabase::instance().connection();
}

// Column names reach SQL only after the table's own layout has them.
const QStringList& checkedColumns(SqliteConnection& c, const QString& table, const QStringList& wanted, QStringList& storage)
{
    storage = c.columns(table);
    if (storage.isEmpty())
        throw SqliteError(("no such table: " + table).toStdString());
    for (const QString& col : wanted)
        if (!storage.contains(col))
            throw SqliteError(("table " + table + " has no column named " + col).toStdString());
    return storage;
}

void replaceRow(SqliteConnection& c, const QString& table, const QVariantMap& row)
{
    QStringList cols;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        cols << it.key();
        values << it.value();
    }
    RowWriter(c, table).replace(cols, values);
}

} // namespace

OfflineRepository& OfflineRepository::instance()
{
    return AppContext::current().service<OfflineRepository>();
}

void OfflineRepository::convertIntsToBoolean(const QString& table, QVariantMap& row)
{
    for (const QString& col : flagColumns().value(table)) {
        const QVariant v = row.value(col);
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            row.insert(col, v.toLongLong() == 1);
    }
}

void OfflineRepository::triggerSyncIfOnline()
{
    if (ConnectivityService::instance().isOnline())
        startDetached(SyncEngine::instance().pushPendingChanges());
}

QCoro::Task<bool> OfflineRepository::insertLocal(QString table, QString id, QVariantMap data)
{
    try {
        SqliteConnection& c = db();
        QVariantMap row = withoutNested(data);
        row.insert(QStringLiteral("id"), id);
        QVariantMap payload = row;
        row.insert(kStatus, QStringLiteral("pending_create"));
        row.insert(kUpdated, utcNowText());
        QStringList layout;
        checkedColumns(c, table, row.keys(), layout);
        // The row and its queue entry land together or not at all.
        SqliteTransaction tx(c);
        replaceRow(c, table, row);
        SyncQueue::instance().enqueue(QStringLiteral("insert"), id, table, payload);
        tx.commit();
    } catch (const std::exception& e) {
        fallback("insertLocal", table, e);
        co_return false;
    }
    triggerSyncIfOnline();
    co_return OfflineDatabase::instance().isPersistent();
}

QCoro::Task<bool> OfflineRepository::updateLocal(QString table, QString id, QVariantMap data)
{
    try {
        SqliteConnection& c = db();
        QVariantMap payload = withoutNested(data);
        payload.remove(kStatus);
        payload.remove(kUpdated);
        QVariantMap change = payload;
        change.insert(kStatus, QStringLiteral("pending_update"));
        change.insert(kUpdated, utcNowText());
        QStringList layout;
        checkedColumns(c, table, change.keys(), layout);
        QStringList sets;
        QVariantList values;
        for (auto it = change.cbegin(); it != change.cend(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            values << it.value();
        }
        values << id;
        SqliteTransaction tx(c);
        c.run(("UPDATE " + table + " SET " + sets.join(", ") + " WHERE id = ?").toUtf8(), values);
        SyncQueue::instance().enqueue(QStringLiteral("update"), id, table, payload);
        tx.commit();
    } catch (const std::exception& e) {
        fallback("updateLocal", table, e);
        co_return false;
    }
    triggerSyncIfOnline();
    co_return OfflineDatabase::instance().isPersistent();
}

QCoro::Task<bool> OfflineRepository::deleteLocal(QString table, QString id)
{
    try {
        SqliteConnection& c = db();
        QStringList layout;
        checkedColumns(c, table, {kStatus}, layout);
        SqliteTransaction tx(c);
        const auto rows = c.query(("SELECT _sync_status FROM " + table + " WHERE id = ? LIMIT 1").toUtf8(), {id});
        // A record whose insert still waits never reached the backend, even after a local update
        // turned it "pending_update".
        const bool neverPushed = !rows.isEmpty()
            && (rows.first().value(kStatus).toString() == QLatin1String("pending_create")
                || c.scalar("SELECT COUNT(*) FROM _sync_queue WHERE table_name = ? AND record_id = ? AND operation = 'insert' AND status = 'pending'",
                            {table, id}).toInt() > 0);
        if (neverPushed) {
            // Never pushed: the backend has nothing to forget.
            c.run(("DELETE FROM " + table + " WHERE id = ?").toUtf8(), {id});
            SyncQueue::instance().removeRecord(table, id);
            tx.commit();
            co_return OfflineDatabase::instance().isPersistent();
        }
        c.run(("UPDATE " + table + " SET _sync_status = ?, _local_updated_at = ? WHERE id = ?").toUtf8(),
              {QStringLiteral("pending_delete"), utcNowText(), id});
        SyncQueue::instance().enqueue(QStringLiteral("delete"), id, table);
        tx.commit();
    } catch (const std::exception& e) {
        fallback("deleteLocal", table, e);
        co_return false;
    }
    triggerSyncIfOnline();
    co_return OfflineDatabase::instance().isPersistent();
}

QCoro::Task<QList<QVariantMap>> OfflineRepository::getAll(QString table, QString businessId, QString orderBy, bool ascending)
{
    try {
        SqliteConnection& c = db();
        QStringList wanted{QStringLiteral("business_id")};
        if (!orderBy.isEmpty())
            wanted << orderBy;
        QStringList layout;
        checkedColumns(c, table, wanted, layout);
        QByteArray sql = ("SELECT * FROM " + table + " WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete')").toUtf8();
        if (!orderBy.isEmpty())
            sql += " ORDER BY " + orderBy.toUtf8() + (ascending ? " ASC" : " DESC");
        QList<QVariantMap> rows = c.query(sql, {businessId});
        for (QVariantMap& r : rows)
            convertIntsToBoolean(table, r);
        co_return rows;
    } catch (const std::exception& e) {
        fallback("getAll", table, e);
        co_return {};
    }
}

QCoro::Task<std::optional<QVariantMap>> OfflineRepository::getById(QString table, QString id)
{
    try {
        SqliteConnection& c = db();
        QStringList layout;
        checkedColumns(c, table, {QStringLiteral("id")}, layout);
        auto rows = c.query(("SELECT * FROM " + table + " WHERE id = ? LIMIT 1").toUtf8(), {id});
        if (rows.isEmpty())
            co_return std::nullopt;
        convertIntsToBoolean(table, rows.first());
        co_return rows.first();
    } catch (const std::exception& e) {
        fallback("getById", table, e);
        co_return std::nullopt;
    }
}

QCoro::Task<> OfflineRepository::bulkUpsertFromRemote(QString table, QList<QVariantMap> rows, QString businessId, bool cleanDeleted)
{
    try {
        SqliteConnection& c = db();
        QStringList layout;
        checkedColumns(c, table, {QStringLiteral("id")}, layout);
        const QSet<QString> local(layout.cbegin(), layout.cend());
        QSet<QString> protectedIds;
        for (const QVariantMap& r : c.query(("SELECT id FROM " + table + " WHERE _sync_status LIKE 'pending_%'").toUtf8()))
            protectedIds.insert(r.value("id").toString());

        // A backend column this file does not have is left out rather than failing the batch. Rows
        // of one pull nearly always share their columns, so the statement is built once per set.
        const QString now = utcNowText();
        RowWriter writer(c, table);
        const auto storeRemote = [&](const QVariantMap& remote) {
            QStringList cols;
            QVariantList values;
            cols.reserve(remote.size() + 2);
            values.reserve(remote.size() + 2);
            for (auto it = remote.cbegin(); it != remote.cend(); ++it)
                if (it.key() != kStatus && it.key() != kUpdated && local.contains(it.key()) && !isNested(it.value())) {
                    cols << it.key();
                    values << it.value();
                }
            cols << kStatus << kUpdated;
            values << QStringLiteral("synced") << now;
            writer.replace(cols, values);
        };

        try {
            SqliteTransaction tx(c);
            auto& images = ProductImageStorage::instance();
            for (const QVariantMap& remote : rows) {
                const QString id = remote.value("id").toString();
                if (id.isEmpty() || protectedIds.contains(id))
                    continue;
                if (table == QLatin1String("products")) {
                    QVariantMap row = remote;
                    const QString url = row.value("image_url").toString().trimmed();
                    if (url.isEmpty()) {
                        const QString known = images.imageUrl(id).trimmed();
                        if (!known.isEmpty())
                            row.insert(QStringLiteral("image_url"), known);
                    } else {
                        startDetached(images.saveImage(id, url));
                    }
                    storeRemote(row);
                    continue;
                }
                storeRemote(remote);
            }
            if (cleanDeleted && !businessId.isEmpty() && local.contains(QStringLiteral("business_id"))) {
                QSet<QString> remoteIds;
                for (const QVariantMap& remote : rows)
                    if (remote.contains("id"))
                        remoteIds.insert(remote.value("id").toString());
                for (const QVariantMap& r : c.query(("SELECT id, _sync_status FROM " + table + " WHERE business_id = ?").toUtf8(), {businessId})) {
                    const QString status = r.value(kStatus).isNull() ? QStringLiteral("synced") : r.value(kStatus).toString();
                    if (status == QLatin1String("synced") && !remoteIds.contains(r.value("id").toString()))
                        c.run(("DELETE FROM " + table + " WHERE id = ?").toUtf8(), {r.value("id")});
                }
            }
            tx.commit();
        } catch (const SqliteError& e) {
            notice(QStringLiteral("Batch commit notice for %1: ").arg(table), QString::fromUtf8(e.what()) + QStringLiteral(". Using individual inserts."));
            for (const QVariantMap& remote : rows) {
                const QString id = remote.value("id").toString();
                if (id.isEmpty() || protectedIds.contains(id))
                    continue;
                try {
                    storeRemote(remote);
                } catch (const SqliteError&) {
                }
            }
        }
    } catch (const std::exception& e) {
        fallback("bulkUpsertFromRemote", table, e);
    }
    co_return;
}

} // namespace tv
