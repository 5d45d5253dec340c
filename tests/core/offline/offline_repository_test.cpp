#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/utils/notice_log.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <functional>

namespace tv {
namespace {

class OfflineRepositoryTest : public test::AppTest {
protected:
    OfflineRepository& repo() { return OfflineRepository::instance(); }
    SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    QVariantMap customer(const QString& name) { return {{"business_id", "b1"}, {"name", name}, {"phone_number", "0300"}}; }
    QString status(const QString& table, const QString& id)
    {
        return db().scalar(("SELECT _sync_status FROM " + table + " WHERE id = ?").toUtf8(), {id}).toString();
    }
};

TEST_F(OfflineRepositoryTest, WritesMarkQueueAndDropNestedValues)
{
    QVariantMap data = customer("Ali");
    data.insert("tags", QVariantList{"x"});
    data.insert("is_archived", true);
    ASSERT_TRUE(test::run(repo().insertLocal("customers", "c1", data)));
    EXPECT_EQ(status("customers", "c1"), "pending_create");
    EXPECT_EQ(db().scalar("SELECT is_archived FROM customers WHERE id = 'c1'").toInt(), 1);
    const auto items = SyncQueue::instance().getPending();
    ASSERT_EQ(items.size(), 1);
    EXPECT_FALSE(items.first().payload->contains("tags"));
    EXPECT_EQ(items.first().payload->value("is_archived"), true) << "booleans stay booleans in the queue";
    EXPECT_EQ(items.first().payload->value("id"), "c1");

    ASSERT_TRUE(test::run(repo().updateLocal("customers", "c1", {{"name", "Ali Raza"}})));
    EXPECT_EQ(status("customers", "c1"), "pending_create") << "never sent: still a record the backend does not know";
    ASSERT_EQ(SyncQueue::instance().getPending().size(), 1);
    EXPECT_EQ(SyncQueue::instance().getPending().first().payload->value("phone_number"), "0300") << "the insert keeps the whole row";
    EXPECT_EQ(SyncQueue::instance().getPending().first().payload->value("name"), "Ali Raza");
}

TEST_F(OfflineRepositoryTest, AUnitStoredOnAWorkerLandsWithItsQueueOrNotAtAll)
{
    LocalUnitOfWork unit;
    unit.insert("customers", "w1", customer("Ali"));
    unit.insert("customers", "w2", customer("Sara"));
    unit.write("customers", [](SqliteConnection& c) { c.run("UPDATE customers SET phone_number = '0311' WHERE id = 'w2'"); });
    bool followed = false;
    unit.onStored([&] { followed = true; });
    ASSERT_TRUE(test::run(repo().storeOnWorker(unit)));
    EXPECT_TRUE(followed) << "the followers run once it is stored";
    EXPECT_EQ(status("customers", "w1"), "pending_create");
    EXPECT_EQ(db().scalar("SELECT phone_number FROM customers WHERE id = 'w2'").toString(), "0311");
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 2) << "each row with its queued change";

    LocalUnitOfWork failing;
    failing.update("customers", "w1", {{"name", "Ali Raza"}});
    failing.insert("customers", "w3", customer("Khalid"));
    failing.write("customers", [](SqliteConnection&) { throw std::runtime_error("refused"); });
    EXPECT_FALSE(test::run(repo().storeOnWorker(failing)));
    EXPECT_EQ(db().scalar("SELECT name FROM customers WHERE id = 'w1'").toString(), "Ali") << "nothing of a failed unit stays";
    EXPECT_FALSE(test::run(repo().getById("customers", "w3")).has_value());
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 2);
}

TEST_F(OfflineRepositoryTest, WorkerStoresWithDeferredCheckpointsLeaveNoneWaiting)
{
    const int pages = db().scalar("PRAGMA wal_autocheckpoint").toInt();
    repo().deferCheckpoints();
    for (int batch = 0; batch < 4; ++batch) {
        LocalUnitOfWork unit;
        for (int i = 0; i < 400; ++i) {
            QVariantMap row = customer(QString(200, QChar('a' + batch)));
            unit.insert("customers", QStringLiteral("d%1-%2").arg(batch).arg(i), row);
        }
        ASSERT_TRUE(test::run(repo().storeOnWorker(unit)));
    }
    LocalUnitOfWork failing;
    failing.insert("customers", "d-x", customer("Khalid"));
    failing.write("customers", [](SqliteConnection&) { throw std::runtime_error("refused"); });
    EXPECT_FALSE(test::run(repo().storeOnWorker(failing)));
    test::run(repo().checkpointDeferred());

    EXPECT_EQ(db().scalar("SELECT count(*) FROM customers").toInt(), 1600);
    EXPECT_EQ(db().scalar("PRAGMA wal_autocheckpoint").toInt(), pages) << "the GUI thread's connection keeps its setting";
    // After a finished checkpoint the next write starts the WAL file over.
    ASSERT_TRUE(test::run(repo().updateLocal("customers", "d0-0", {{"name", "Ali"}})));
    EXPECT_LT(db().query("PRAGMA wal_checkpoint(PASSIVE)").first().value("log").toInt(), 20) << "nothing left for the GUI thread's commit";
    test::run(repo().checkpointDeferred()); // an extra end changes nothing
}

TEST_F(OfflineRepositoryTest, DeleteBeforeAndAfterThePush)
{
    test::run(repo().insertLocal("customers", "fresh", customer("Khalid")));
    test::run(repo().deleteLocal("customers", "fresh"));
    EXPECT_FALSE(test::run(repo().getById("customers", "fresh")).has_value());
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0) << "a never-pushed record leaves nothing behind";

    test::run(repo().insertLocal("customers", "edited", customer("Bilal")));
    test::run(repo().updateLocal("customers", "edited", {{"name", "Bilal Ahmed"}}));
    test::run(repo().deleteLocal("customers", "edited"));
    EXPECT_FALSE(test::run(repo().getById("customers", "edited")).has_value()) << "edited but never pushed: nothing is left waiting";
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);

    test::run(repo().bulkUpsertFromRemote("customers", {QVariantMap{{"id", "pushed"}, {"business_id", "b1"}, {"name", "Sana"}, {"phone_number", "1"}}}));
    test::run(repo().deleteLocal("customers", "pushed"));
    EXPECT_EQ(status("customers", "pushed"), "pending_delete");
    EXPECT_TRUE(test::run(repo().getAll("customers", "b1")).isEmpty());
    EXPECT_TRUE(test::run(repo().getById("customers", "pushed")).has_value());
    const auto items = SyncQueue::instance().getPending();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().operation, SyncOperation::remove);
    EXPECT_FALSE(items.first().payload.has_value());
}

// A delete takes the place of the record's waiting insert or update; taking the delete back (a
// restore) must leave that change waiting again, or the record never reaches the backend (an
// insert whose push failed) or the next pull brings the older row back (an edit).
TEST_F(OfflineRepositoryTest, AWithdrawnDeleteLeavesTheChangeItHadTakenThePlaceOfWaiting)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> before;
        SyncOperation waits;
    };
    const QList<Case> cases{
        {"an insert whose push failed",
         [&](const QString& id) {
             test::run(repo().insertLocal("customers", id, customer("Khalid")));
             // What the push does: the record may have landed once it was tried.
             db().run("UPDATE customers SET _sync_status = 'pending_update' WHERE id = ?", {id});
             const auto item = SyncQueue::instance().waitingOf("customers", id);
             ASSERT_TRUE(item && SyncQueue::instance().claim(*item->id));
             SyncQueue::instance().markFailed(*item->id, "offline");
         },
         SyncOperation::insert},
        {"a synced record edited offline",
         [&](const QString& id) {
             test::run(repo().bulkUpsertFromRemote("customers", {QVariantMap{{"id", id}, {"business_id", "b1"}, {"name", "Sana"}, {"phone_number", "1"}}}));
             test::run(repo().updateLocal("customers", id, {{"name", "Sana Bibi"}}));
         },
         SyncOperation::update},
    };
    for (const bool inCallersTransaction : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inCallersTransaction ? " (in the caller's transaction)" : ""));
            const QString id = QString::fromUtf8(c.name).left(12) + QString::number(inCallersTransaction);
            c.before(id);
            test::run(repo().deleteLocal("customers", id));
            ASSERT_EQ(SyncQueue::instance().waitingOf("customers", id)->operation, SyncOperation::remove);
            if (inCallersTransaction) {
                SqliteTransaction tx(db());
                EXPECT_TRUE(SyncQueue::withdrawDeleteOn(db(), "customers", id));
                tx.commit();
            } else {
                EXPECT_TRUE(test::run(repo().withdrawDelete("customers", id)));
            }
            EXPECT_EQ(status("customers", id), "pending_update");
            const auto waiting = SyncQueue::instance().waitingOf("customers", id);
            ASSERT_TRUE(waiting.has_value()) << "nothing left to send";
            EXPECT_EQ(waiting->operation, c.waits);
            ASSERT_TRUE(waiting->payload.has_value());
            const QString name = waiting->payload->value("name").toString();
            EXPECT_EQ(name, c.waits == SyncOperation::insert ? "Khalid" : "Sana Bibi");
            EXPECT_EQ(waiting->status, QueueStatus::pending);
        }

    // A delete of a synced record with nothing waiting: taken back, nothing is sent.
    test::run(repo().bulkUpsertFromRemote("customers", {QVariantMap{{"id", "plain"}, {"business_id", "b1"}, {"name", "Ali"}, {"phone_number", "1"}}}));
    test::run(repo().deleteLocal("customers", "plain"));
    EXPECT_TRUE(test::run(repo().withdrawDelete("customers", "plain")));
    EXPECT_EQ(status("customers", "plain"), "synced");
    EXPECT_FALSE(SyncQueue::instance().waitingOf("customers", "plain").has_value());
    EXPECT_FALSE(test::run(repo().withdrawDelete("customers", "plain"))) << "no delete waits";
}

TEST_F(OfflineRepositoryTest, FlagsComeBackAsBooleansOnlyWhereTheyAreFlags)
{
    test::run(repo().insertLocal("customers", "c1", customer("Ali")));
    test::run(repo().insertLocal("cash_entries", "e1", {{"business_id", "b1"}, {"direction", "cash_in"}, {"amount", 5}, {"entry_date", "2026-01-01"}}));
    test::run(repo().insertLocal("pos_settings", "b1", {{"business_id", "b1"}, {"allow_negative_stock", false}}));
    const auto customers = test::run(repo().getAll("customers", "b1"));
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers.first().value("is_archived").typeId(), QMetaType::Bool);
    EXPECT_EQ(customers.first().value("is_archived"), false);
    const auto cash = test::run(repo().getAll("cash_entries", "b1"));
    EXPECT_NE(cash.first().value("amount").typeId(), QMetaType::Bool);
    const auto settings = test::run(repo().getById("pos_settings", "b1"));
    EXPECT_EQ(settings->value("allow_negative_stock"), false);
    EXPECT_EQ(settings->value("show_urdu_names"), true) << "the column default 1 reads as true";
}

TEST_F(OfflineRepositoryTest, OrderAndFailures)
{
    test::run(repo().insertLocal("customers", "a", {{"business_id", "b1"}, {"name", "A"}, {"phone_number", "1"}, {"created_at", "2026-01-01"}}));
    test::run(repo().insertLocal("customers", "b", {{"business_id", "b1"}, {"name", "B"}, {"phone_number", "1"}, {"created_at", "2026-02-01"}}));
    const auto newest = test::run(repo().getAll("customers", "b1", "created_at", false));
    ASSERT_EQ(newest.size(), 2);
    EXPECT_EQ(newest.first().value("id"), "b");

    EXPECT_TRUE(test::run(repo().getAll("businesses", "b1")).isEmpty());
    EXPECT_EQ(notice_log::withPrefix("OfflineRepository getAll fallback (businesses): ").size(), 1);
    EXPECT_TRUE(test::run(repo().getAll("customers", "b1", "name; DROP TABLE customers")).isEmpty());
    EXPECT_TRUE(db().hasTable("customers"));
    EXPECT_FALSE(test::run(repo().insertLocal("customers", "x", {{"business_id", "b1"}, {"nickname", "x"}})));
    EXPECT_FALSE(test::run(repo().insertLocal("no_such_table", "x", {})));
}

TEST_F(OfflineRepositoryTest, ARowIsNeverWrittenWithoutItsQueueEntry)
{
    db().exec("DROP TABLE _sync_queue");
    EXPECT_FALSE(test::run(repo().insertLocal("customers", "c1", customer("Ali"))));
    EXPECT_FALSE(test::run(repo().getById("customers", "c1")).has_value()) << "the failed enqueue rolled the row back";
}

TEST_F(OfflineRepositoryTest, PullsNeverOverwritePendingRows)
{
    test::run(repo().bulkUpsertFromRemote("customers", {QVariantMap{{"id", "c1"}, {"business_id", "b1"}, {"name", "Old"}, {"phone_number", "1"}},
                                                         QVariantMap{{"id", "gone"}, {"business_id", "b1"}, {"name", "Gone"}, {"phone_number", "1"}}}));
    test::run(repo().updateLocal("customers", "c1", {{"name", "Mine"}}));
    test::run(repo().insertLocal("customers", "new", customer("New")));
    // The backend answers an older copy of c1, no "gone", not yet "new" — and a column this file lacks.
    test::run(repo().bulkUpsertFromRemote("customers",
                                          {QVariantMap{{"id", "c1"}, {"business_id", "b1"}, {"name", "Older"}, {"phone_number", "1"}},
                                           QVariantMap{{"id", "c2"}, {"business_id", "b1"}, {"name", "Khalid"}, {"phone_number", "1"}, {"loyalty_tier", "gold"}}},
                                          "b1", true));
    EXPECT_EQ(test::run(repo().getById("customers", "c1"))->value("name"), "Mine");
    EXPECT_FALSE(test::run(repo().getById("customers", "gone")).has_value()) << "a synced row the backend lost is removed";
    EXPECT_TRUE(test::run(repo().getById("customers", "new")).has_value()) << "an unpushed row stays";
    EXPECT_EQ(test::run(repo().getById("customers", "c2"))->value("name"), "Khalid") << "an unknown backend column does not fail the batch";
    EXPECT_EQ(status("customers", "c2"), "synced");
}

// A worker stores a big unit by its own path; what it leaves behind — rows, queued operations,
// payload texts, stamps and order — must be what a plain store leaves, byte for byte.
TEST_F(OfflineRepositoryTest, AUnitStoredOnAWorkerQueuesWhatAPlainStoreQueues)
{
    test::FakeClock clock;
    const QVariantMap pulled{{"id", "p1"}, {"business_id", "b1"}, {"name", "Pulled"}, {"phone_number", "1"}, {"credit_limit", 2500.75}};
    QVariantMap odd = customer(QStringLiteral("Ali \"Chacha\" — علی, 1/2 kg\n"));
    odd.insert("credit_limit", 99.99);
    odd.insert("risk_score", 1e-7);
    odd.insert("is_archived", true);
    odd.insert("notes", QVariant());
    odd.insert("tags", QVariantList{"dropped"});
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void(LocalUnitOfWork&)> unit;
    };
    const Case cases[] = {
        {"new records", [] {},
         [&](LocalUnitOfWork& u) {
             u.insert("customers", "n1", odd);
             u.insert("customers", "n2", customer("Sara"));
         }},
        {"an update folded into a waiting insert", [&] { test::run(repo().insertLocal("customers", "w1", odd)); },
         [](LocalUnitOfWork& u) { u.update("customers", "w1", {{"name", "Ali Raza"}, {"credit_limit", 12.5}, {"_sync_status", "synced"}}); }},
        {"an update of a synced record", [&] { test::run(repo().bulkUpsertFromRemote("customers", {pulled})); },
         [](LocalUnitOfWork& u) { u.update("customers", "p1", {{"phone_number", "0321"}}); }},
        {"an update folded into a waiting update",
         [&] {
             test::run(repo().bulkUpsertFromRemote("customers", {pulled}));
             test::run(repo().updateLocal("customers", "p1", {{"notes", "first"}}));
         },
         [](LocalUnitOfWork& u) { u.update("customers", "p1", {{"name", "Second"}}); }},
        {"an update folded into a failed insert",
         [&] {
             test::run(repo().insertLocal("customers", "f1", customer("Failed")));
             auto& queue = SyncQueue::instance();
             queue.markFailed(*queue.claim(*queue.waitingOf("customers", "f1")->id)->id, "offline");
         },
         [](LocalUnitOfWork& u) { u.update("customers", "f1", {{"name", "Retried"}}); }},
        {"an insert over a waiting one", [&] { test::run(repo().insertLocal("customers", "r1", customer("Old"))); },
         [&](LocalUnitOfWork& u) { u.insert("customers", "r1", customer("New")); }},
        {"upserts of a new and a synced record", [&] { test::run(repo().bulkUpsertFromRemote("customers", {pulled})); },
         [&](LocalUnitOfWork& u) {
             u.upsert("customers", "u1", odd);
             u.upsert("customers", "p1", customer("Upserted"));
         }},
        {"one record written twice in the unit, others between", [] {},
         [&](LocalUnitOfWork& u) {
             u.insert("customers", "t1", customer("Twice"));
             u.insert("customers", "t2", odd);
             u.update("customers", "t1", {{"name", "Twice more"}});
             u.write("customers", [](SqliteConnection& c) { c.run("UPDATE customers SET cached_balance = 7 WHERE id = 't2'"); });
             u.update("customers", "t2", {{"notes", "later"}});
         }},
    };
    const auto left = [&] {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT table_name, record_id, operation, payload, created_at, status, retry_count "
                                               "FROM _sync_queue ORDER BY id"))
            out << QStringList{r.value("table_name").toString(), r.value("record_id").toString(), r.value("operation").toString(),
                               r.value("payload").toString(), r.value("created_at").toString(), r.value("status").toString(),
                               r.value("retry_count").toString()}
                       .join(QLatin1Char('|'));
        for (const QVariantMap& r : db().query("SELECT * FROM customers ORDER BY id"))
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                out << r.value("id").toString() + "." + it.key() + "=" + it.value().toString();
        db().exec("DELETE FROM _sync_queue");
        db().exec("DELETE FROM customers");
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList plain;
        for (const bool onWorker : {false, true}) {
            c.before();
            LocalUnitOfWork unit;
            c.unit(unit);
            ASSERT_TRUE(test::run(onWorker ? repo().storeOnWorker(unit) : repo().store(unit)));
            if (!onWorker)
                plain = left();
            else
                EXPECT_EQ(left(), plain);
        }
    }
}

} // namespace
} // namespace tv
