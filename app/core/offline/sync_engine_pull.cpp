// The pull half of the sync engine: the active business's backend rows into the local tables.
#include "connectivity_service.h"
#include "core/backend/backend_client.h"
#include "core/services/product_image_storage.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "offline_database.h"
#include "row_writer.h"
#include "sqlite_connection.h"
#include "sync_engine.h"
#include "sync_queue.h"

#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace tv {

namespace {

struct PulledTable {
    const char* table;
    const char* orderColumn; // nullptr: not ordered
    bool ascending;
};

const PulledTable kPulled[] = {
    {"customers", "name", true},           {"suppliers", "name", true},          {"transactions", "transaction_date", false},
    {"cash_entries", "entry_date", false}, {"expenses", "expense_date", false},  {"products", "name", true},
    {"staff_accounts", "created_at", false}, {"invoices", "created_at", false}, {"installments", "created_at", false},
    {"installment_payments", "created_at", false}, {"reminders", "due_date", false}, {"bank_accounts", "bank_name", false},
    {"loyalty_points", "created_at", false}, {"expense_accounts", "created_at", false}, {"expense_entries", "expense_date", false},
    {"item_attributes", "name", false},    {"pos_held_bills", "created_at", false}, {"pos_shifts", "opened_at", false},
    {"pos_settings", "updated_at", false}, {"barcode_settings", "updated_at", false}, {"stock_movements", nullptr, false},
};

// Local columns a backend row lacks keep their values only in these tables.
const QSet<QString> kFieldMerged{"products", "stock_movements", "invoices"};


} // namespace

QCoro::Task<> SyncEngine::pullRemoteChanges(QString businessId, bool force)
{
    const QDateTime now = Clock::instance().now();
    if (!force && m_lastPullAt.contains(businessId) && m_lastPullAt.value(businessId).secsTo(now) < 180)
        co_return;
    m_lastPullAt.insert(businessId, now);
    debugLine(QStringLiteral("⬇️ Pulling remote changes for business: ") + businessId);
    OfflineDatabase::instance().connection();
    // The mirror's documents first: the product step below reads its product meta.
    try {
        co_await RetailCloudMirror::instance().pullAllDomains(businessId);
    } catch (...) {
    }
    for (const PulledTable& t : kPulled) {
        // Arguments are built first: temporaries inside a co_await expression are not safe with g++ 12.
        const QString table = QString::fromLatin1(t.table);
        QString order;
        if (t.orderColumn)
            order = QString::fromLatin1(t.orderColumn);
        co_await pullTable(businessId, table, order, t.ascending);
    }
    debugLine(QStringLiteral("✅ Pull complete for business: ") + businessId);
    publishCount();
}

QCoro::Task<bool> SyncEngine::pullTable(QString businessId, QString table, QString orderColumn, bool ascending)
{
    BackendQuery q = BackendClient::instance().from(table);
    q.select(QStringLiteral("*")).eq(QStringLiteral("business_id"), businessId);
    if (!orderColumn.isEmpty())
        q.order(orderColumn, ascending);
    const auto answer = co_await q.execute();
    if (!answer.ok()) {
        // A failed request touches nothing; only an answer (even an empty one) is merged.
        notice(QStringLiteral("Pull error for %1: ").arg(table), answer.errorText());
        co_return false;
    }
    try {
        merge(table, *answer.value, businessId);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Pull error for %1: ").arg(table), QString::fromUtf8(e.what()));
        co_return false;
    }
    co_return true;
}

void SyncEngine::merge(const QString& table, const QJsonArray& rows, const QString& businessId)
{
    SqliteConnection& c = db();
    const QStringList columns = c.columns(table);
    if (columns.isEmpty())
        throw SqliteError(("no local table " + table).toStdString());
    const QSet<QString> local(columns.cbegin(), columns.cend());
    // A change that still waits — or failed and waits for its retry — is never overwritten.
    QSet<QString> protectedIds;
    for (const QVariantMap& r : c.query("SELECT record_id FROM _sync_queue WHERE table_name = ? AND status IN ('pending', 'processing', 'failed')", {table}))
        protectedIds.insert(r.value("record_id").toString());
    QHash<QString, QVariantMap> existing;
    if (kFieldMerged.contains(table))
        for (const QVariantMap& r : c.query(("SELECT * FROM " + table + " WHERE business_id = ?").toUtf8(), {businessId}))
            existing.insert(r.value("id").toString(), r);

    auto& images = ProductImageStorage::instance();
    const QString stamp = utcNowText();
    QSet<QString> remoteIds;
    SqliteTransaction tx(c);
    RowWriter writer(c, table);
    const auto store = [&writer](const QStringList& cols, const QVariantList& values) { writer.replace(cols, values); };
    const bool plain = !kFieldMerged.contains(table);
    for (const QJsonValue& v : rows) {
        const QJsonObject object = v.toObject();
        const QString id = object.value(QLatin1String("id")).toVariant().toString();
        if (id.isEmpty())
            continue;
        remoteIds.insert(id);
        if (protectedIds.contains(id))
            continue;
        QStringList cols;
        QVariantList values;
        if (plain) {
            // Most tables take the backend row whole: bound straight from the answer.
            for (auto it = object.begin(); it != object.end(); ++it)
                if (local.contains(it.key()) && !it.value().isObject() && !it.value().isArray() && !it.key().startsWith(QLatin1Char('_'))) {
                    cols << it.key();
                    values << it.value().toVariant();
                }
            cols << QStringLiteral("_sync_status") << QStringLiteral("_local_updated_at");
            values << QStringLiteral("synced") << stamp;
            store(cols, values);
            continue;
        }
        const QVariantMap remote = object.toVariantMap();
        QVariantMap row = existing.value(id);
        for (auto it = remote.cbegin(); it != remote.cend(); ++it)
            row.insert(it.key(), it.value());
        row.insert(QStringLiteral("_sync_status"), QStringLiteral("synced"));
        row.insert(QStringLiteral("_local_updated_at"), stamp);
        if (table == QLatin1String("products")) {
            // Extended fields the backend table lacks travel in the mirror's product meta.
            if (const auto meta = RetailCloudMirror::instance().getCachedProductMeta(businessId, id)) {
                for (auto it = meta->begin(); it != meta->end(); ++it) {
                    const QVariant mine = remote.value(it.key());
                    if ((!mine.isValid() || mine.isNull()) && !it.value().isNull())
                        row.insert(it.key(), it.value().toVariant());
                }
            }
            const QVariant url = row.value("image_url");
            if (url.isNull() || url.toString().trimmed().isEmpty()) {
                const QString known = images.imageUrl(id).trimmed();
                if (!known.isEmpty())
                    row.insert(QStringLiteral("image_url"), known);
            } else if (url.typeId() == QMetaType::QString) {
                startDetached(images.saveImage(id, url.toString().trimmed()));
            }
        }
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (local.contains(it.key()) && !isNested(it.value())) {
                cols << it.key();
                values << it.value();
            }
        store(cols, values);
    }
    // Rows synced once that the backend no longer has were deleted on another device.
    for (const QVariantMap& r : c.query(("SELECT id, _sync_status FROM " + table + " WHERE business_id = ?").toUtf8(), {businessId})) {
        const QString status = r.value("_sync_status").isNull() ? QStringLiteral("synced") : r.value("_sync_status").toString();
        if (status == QLatin1String("synced") && !remoteIds.contains(r.value("id").toString()))
            c.run(("DELETE FROM " + table + " WHERE id = ?").toUtf8(), {r.value("id")});
    }
    tx.commit();
}

} // namespace tv
