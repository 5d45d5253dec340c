/*
 * Gives the backup tests their common ground: a template laid over an application fixture, which
 * runs that fixture's set-up and then makes shop A active. The helpers reach the database, the
 * backup service and the sync queue through their shared instances, so a test sees the same state
 * as the code it drives. Rows are put in with direct SQL and do not pass through the services.
 */
#pragma once
// A device with a local database, an active business and small helpers to put rows in and read them back.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/services/business_service.h"
#include "features/backup/services/google_drive_backup_service.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv::test {

// The set-up makes shop A active; the hand-made backup documents name shop B.
inline const QString kShopA = QStringLiteral("11111111-1111-4111-8111-111111111111");
inline const QString kShopB = QStringLiteral("22222222-2222-4222-8222-222222222222");
inline const QString kShopC = QStringLiteral("33333333-3333-4333-8333-333333333333");

// On any application fixture: the screens' tests put it over theirs.
template <class Base>
class BackupTestOn : public Base {
protected:
    void SetUp() override
    {
        // The application has to be up before the active business can be set on its service.
        Base::SetUp();
        useBusiness(kShopA);
    }

    static void useBusiness(const QString& id) { run(BusinessService::instance().setActiveBusinessId(id)); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static GoogleDriveBackupService& service() { return GoogleDriveBackupService::instance(); }

    static void addBusiness(const QString& id, const QString& name)
    {
        db().run("INSERT INTO businesses (id, owner_id, name, _sync_status, _local_updated_at) VALUES (?, 'owner-1', ?, 'synced', ?)",
                 {id, name, QStringLiteral("2026-01-10T08:00:00.000000Z")});
    }
    // A customer as a finished sync leaves it.
    static void addCustomer(const QString& id, const QString& business, const QString& name, const QString& stamp = "2026-01-10T08:00:00.000000Z",
                            const QString& status = "synced")
    {
        // Replacing lets a test write the same customer again with another stamp or status.
        db().run("INSERT OR REPLACE INTO customers (id, business_id, name, phone_number, _sync_status, _local_updated_at) VALUES (?, ?, ?, '0300', ?, ?)",
                 {id, business, name, status, stamp});
    }
    static QString cell(const QString& table, const QString& id, const QString& column)
    {
        // SQL cannot bind table or column names, so these are joined into the text and only the id
        // is bound.
        return db().scalar(("SELECT " + column + " FROM " + table + " WHERE id = ?").toUtf8(), {id}).toString();
    }
    static int count(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }
    static std::optional<SyncQueueItem> queued(const QString& table, const QString& id)
    {
        const auto items = SyncQueue::instance().getPending();
        for (const SyncQueueItem& item : items)
            if (item.tableName == table && item.recordId == id)
                return item;
        return std::nullopt;
    }

    static QJsonObject documentOf(const BackupSnapshot& snapshot) { return QJsonDocument::fromJson(snapshot.json).object(); }
};

using BackupTest = BackupTestOn<AppTest>;

} // namespace tv::test
