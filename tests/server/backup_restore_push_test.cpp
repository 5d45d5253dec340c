// A restored backup reaches the backend through the sync queue, like any other local change.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/services/business_service.h"
#include "features/backup/models/backup_format.h"
#include "features/backup/services/google_drive_backup_service.h"
#include "support/backend_app_test.h"
#include "support/backend_harness.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUuid>

namespace tv {
namespace {

class BackupRestorePushTest : public test::BackendAppTest {};

// Restores two customers whose rows name another business, then looks for them in the server's own
// database under this account's business. The final count therefore shows both that the rows were
// pushed and that the restore gave them the active business's id.
TEST_F(BackupRestorePushTest, RestoredRowsArePushedToTheBackend)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    connectClient();
    signInByCode(uniqueEmail("restore"));
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString uid = BackendClient::instance().auth().session()->user.id;
    // The business must exist on the backend under the signed-in user before it is made active,
    // since the rows pushed later belong to it.
    ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Restore"}}, false).execute()).ok());
    test::run(BusinessService::instance().setActiveBusinessId(business));

    // A backup another device made of a business that is not on this account.
    const QString foreign = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonArray customers;
    QStringList ids;
    for (const char* name : {"Ali", "Khalid"}) {
        ids << QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The rows claim to be synced already, as they were on the device that made the backup.
        // That mark says nothing about this account's backend, so the restore has to queue them
        // all the same.
        customers.append(QJsonObject{{"id", ids.last()}, {"business_id", foreign}, {"name", name}, {"phone_number", "0300"},
                                     {"_sync_status", "synced"}, {"_local_updated_at", "2026-01-12T09:00:00.000000Z"}});
    }
    QJsonObject tables;
    // Each table of the format gets an empty list first; the insert of "customers" below then
    // replaces its empty entry.
    for (const QString& t : backup_format::tables())
        tables.insert(t, QJsonArray());
    tables.insert("customers", customers);
    const QJsonObject document{{"app", "Talvoro"}, {"version", "1.0.0"}, {"backup_version", 2}, {"business_id", foreign}, {"tables", tables}};

    // The restore runs while connectivity is reported off, so it has to write locally and leave
    // the rows to the push that follows.
    test::fakeConnectivity().set(false);
    const RestoreOutcome out = test::run(GoogleDriveBackupService::instance().restoreFromBackupPayload(document));
    // One for each customer; the empty tables add nothing.
    ASSERT_EQ(out.written(), 2);
    test::fakeConnectivity().set(true);
    // The service follows the fake with a delay, so the push waits until it reports being online.
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([] { return SyncQueue::instance().unsyncedCount() == 0; }));
    // Both rows carried the foreign business id in the document, so a restore that kept it would
    // give 0 here.
    EXPECT_EQ(harness->sql(QStringLiteral("SELECT count(*) FROM customers WHERE business_id = '%1'").arg(business)), "2");
    // The row is found by the id it had in the backup: the restore changes the business but keeps
    // the row's own id.
    EXPECT_EQ(harness->sql(QStringLiteral("SELECT name FROM customers WHERE id = '%1'").arg(ids.first())), "Ali");
}

// The backend moves a product's stock with every movement it stores. A product restored with its
// movements ends with the backup's figure whichever of them the backend already held.
TEST_F(BackupRestorePushTest, RestoredProductKeepsItsStockOnTheBackend)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    struct Row {
        const char* what;
        bool backendHasMovements; // the product was deleted there, its movements stayed
    };
    const Row rows[] = {{"a backend without the product or its movements", false},
                        {"a backend still holding the movements", true}};
    connectClient();
    signInByCode(uniqueEmail("restock"));
    const QString uid = BackendClient::instance().auth().session()->user.id;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new business and product for each case, so the rows and figures of the first cannot
        // count in the second.
        const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Restock"}}, false).execute()).ok());
        test::run(BusinessService::instance().setActiveBusinessId(business));

        // Opened with 10, sold 3, received 2: the backup says 9.
        const QString product = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto movement = [&](const char* direction, double quantity, const char* reference) {
            return QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", business},
                               {"product_id", product}, {"direction", direction}, {"quantity", quantity},
                               {"reference_type", reference}, {"reason", "manual"}, {"unit_name", "Pcs"},
                               {"moved_at", "2026-01-12T09:00:00.000"}};
        };
        // Built once, because each call of movement() draws a new id. The rows put on the backend
        // and those in the backup must share their ids for the second case to mean anything.
        const QJsonArray movements{movement("stock_in", 10, "opening"), movement("stock_out", 3, "invoice"),
                                   movement("stock_in", 2, "manual")};
        // The movements go in with no product for them to move, which leaves the backend as it is
        // after the product alone was deleted.
        if (row.backendHasMovements) {
            for (const QJsonValue& m : movements)
                ASSERT_TRUE(test::run(BackendClient::instance().from("stock_movements").insert(m.toObject(), false).execute()).ok());
        }
        QJsonArray stored;
        for (const QJsonValue& m : movements) {
            QJsonObject local = m.toObject();
            // The sync mark is a column of the local database, so it is added to the backup's
            // copies only, after the plain rows have gone to the backend.
            local.insert("_sync_status", "synced");
            stored.append(local);
        }
        QJsonObject tables;
        for (const QString& t : backup_format::tables())
            tables.insert(t, QJsonArray());
        tables.insert("products", QJsonArray{QJsonObject{{"id", product}, {"business_id", business}, {"name", "Basmati 5kg"},
                                                         {"sale_unit", "Pcs"}, {"selling_price", 1450.0}, {"stock_quantity", 9.0},
                                                         {"created_at", "2026-01-10T09:00:00.000"}, {"_sync_status", "synced"},
                                                         {"_local_updated_at", "2026-01-12T09:00:00.000000Z"}}});
        tables.insert("stock_movements", stored);
        const QJsonObject document{{"app", "Talvoro"}, {"version", "1.0.0"}, {"backup_version", 2}, {"business_id", business}, {"tables", tables}};

        test::fakeConnectivity().set(false);
        const RestoreOutcome out = test::run(GoogleDriveBackupService::instance().restoreFromBackupPayload(document));
        // One product and three movements.
        ASSERT_EQ(out.written(), 4);
        test::fakeConnectivity().set(true);
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncQueue::instance().unsyncedCount() == 0; }));
        // Three in both cases: movements the backend already held are matched by id, not stored a
        // second time.
        EXPECT_EQ(harness->sql(QStringLiteral("SELECT count(*) FROM stock_movements WHERE product_id = '%1'").arg(product)), "3");
        // Moving the restored 9 by the three movements again (+10 - 3 + 2) would give 18.
        EXPECT_EQ(harness->sql(QStringLiteral("SELECT stock_quantity FROM products WHERE id = '%1'").arg(product)), "9")
            << "the movements are counted once";
    }
}

} // namespace
} // namespace tv
