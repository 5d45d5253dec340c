#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

using SyncQueueTest = test::AppTest;

struct Op {
    SyncOperation operation;
    QVariantMap payload;
};

struct Case {
    const char* name;
    QList<Op> ops;
    QStringList rows;          // operation of each waiting row, oldest first
    QVariantMap lastPayload;   // payload of the last row (empty: none)
};

QStringList operationsOf(const QList<SyncQueueItem>& items)
{
    QStringList ops;
    for (const auto& i : items)
        ops << toText(i.operation);
    return ops;
}

SqliteConnection& db()
{
    return OfflineDatabase::instance().connection();
}

constexpr auto ins = SyncOperation::insert;
constexpr auto upd = SyncOperation::update;
constexpr auto del = SyncOperation::remove;

TEST_F(SyncQueueTest, CoalescingOfEveryPair)
{
    const QVariantMap full{{"id", "c1"}, {"business_id", "b1"}, {"name", "Ali"}, {"phone_number", "0300"}};
    const Case cases[] = {
        {"insert, update", {{ins, full}, {upd, {{"name", "Ali Raza"}}}}, {"insert"},
         {{"id", "c1"}, {"business_id", "b1"}, {"name", "Ali Raza"}, {"phone_number", "0300"}}},
        // The queue cannot know whether the insert was ever sent: the delete goes out. (A record
        // never sent is dropped by the repository before it reaches the queue.)
        // The delete keeps the change it took the place of: a restore that takes the delete back
        // sends that change again.
        {"insert, delete", {{ins, full}, {del, {}}}, {"delete"}, {{"_folded_change", QVariantMap{{"operation", "insert"}, {"payload", full}}}}},
        {"insert, insert", {{ins, full}, {ins, {{"id", "c1"}, {"name", "B"}}}}, {"insert"}, {{"id", "c1"}, {"name", "B"}}},
        {"update, update", {{upd, {{"name", "A"}}}, {upd, {{"phone_number", "9"}}}}, {"update"}, {{"name", "A"}, {"phone_number", "9"}}},
        {"update, delete", {{upd, {{"name", "A"}}}, {del, {}}}, {"delete"},
         {{"_folded_change", QVariantMap{{"operation", "update"}, {"payload", QVariantMap{{"name", "A"}}}}}}},
        {"update, insert", {{upd, {{"name", "A"}}}, {ins, full}}, {"insert"}, full},
        {"delete, insert", {{del, {}}, {ins, full}}, {"insert"}, full},
        {"delete, update", {{del, {}}, {upd, {{"name", "A"}}}}, {"update"}, {{"name", "A"}}},
        {"delete, delete", {{del, {}}, {del, {}}}, {"delete"}, {}},
        {"insert, update, delete", {{ins, full}, {upd, {{"name", "X"}}}, {del, {}}}, {"delete"},
         {{"_folded_change", QVariantMap{{"operation", "insert"},
                                         {"payload", QVariantMap{{"id", "c1"}, {"business_id", "b1"}, {"name", "X"}, {"phone_number", "0300"}}}}}}},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM _sync_queue");
        for (const Op& op : c.ops)
            SyncQueue::instance().enqueue(op.operation, "c1", "customers", op.operation == del ? std::nullopt : std::optional(op.payload));
        const auto items = SyncQueue::instance().getPending();
        EXPECT_EQ(operationsOf(items), c.rows) << c.name;
        if (!items.isEmpty()) {
            EXPECT_EQ(items.last().payload.value_or(QJsonObject()).toVariantMap(), c.lastPayload) << c.name;
        }
    }
}

// An older change that failed or was cut off never goes out after a newer one of the same
// record: it folds into the newer change, which then carries both.
TEST_F(SyncQueueTest, AnUnsettledOlderChangeFoldsIntoTheNewerOne)
{
    auto& q = SyncQueue::instance();
    struct Settle {
        const char* name;
        std::function<void(qint64)> settle;
    };
    const Settle ways[] = {
        {"failed", [&q](qint64 id) { q.markFailed(id, "timeout"); }},
        {"cut off", [&q](qint64 id) { q.markPending(id); }},
    };
    for (const Settle& way : ways) {
        db().exec("DELETE FROM _sync_queue");
        q.enqueue(upd, "c1", "customers", QVariantMap{{"name", "Old"}, {"phone_number", "0300"}});
        const qint64 older = *q.waiting().first().id;
        ASSERT_TRUE(q.claim(older).has_value());
        EXPECT_EQ(q.getPendingCount(), 0) << way.name << ": a change being sent is not waiting";
        EXPECT_EQ(q.unsyncedCount(), 1) << way.name;
        q.enqueue(upd, "c1", "customers", QVariantMap{{"name", "New"}});
        ASSERT_EQ(q.getPending().size(), 1) << way.name << ": the change being sent stands apart";
        way.settle(older);
        const auto items = q.getPending();
        ASSERT_EQ(items.size(), 1) << way.name;
        EXPECT_EQ(items.first().operation, upd) << way.name;
        EXPECT_EQ(items.first().payload.value_or(QJsonObject()).toVariantMap(), (QVariantMap{{"name", "New"}, {"phone_number", "0300"}})) << way.name;
        EXPECT_EQ(items.first().retryCount, 0) << way.name;
    }
}

// A record's later change folds into its waiting one without moving it back in the queue: a bill
// marked paid while it waited still goes before the lines queued after it, which the server takes
// only once their bill is there.
TEST_F(SyncQueueTest, AFoldedChangeKeepsItsRecordsPlaceInTheQueue)
{
    auto& q = SyncQueue::instance();
    struct Fold {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Fold ways[] = {
        {"edited while waiting", [] {}},
        {"edited while being sent, then cut off", [&q] {
             const qint64 bill = *q.waiting().first().id;
             ASSERT_TRUE(q.claim(bill));
             q.enqueue(upd, "bill", "invoices", QVariantMap{{"status", "paid"}});
             q.markPending(bill);
         }},
    };
    for (const Fold& way : ways) {
        db().exec("DELETE FROM _sync_queue");
        // One sale stamps its rows alike: only the order of the rows keeps the bill first.
        const QString at = QStringLiteral("2020-01-01T09:00:00.000000Z");
        SyncQueue::enqueueOn(db(), ins, "bill", "invoices", QVariantMap{{"id", "bill"}, {"status", "unpaid"}}, at);
        SyncQueue::enqueueOn(db(), ins, "line", "invoice_items", QVariantMap{{"id", "line"}, {"invoice_id", "bill"}}, at);
        way.meanwhile();
        q.enqueue(upd, "bill", "invoices", QVariantMap{{"status", "paid"}});
        QStringList order;
        for (const SyncQueueItem& i : q.getPending())
            order << i.tableName + "/" + toText(i.operation);
        EXPECT_EQ(order, (QStringList{"invoices/insert", "invoice_items/insert"})) << way.name;
        EXPECT_EQ(q.getPending().first().payload->value("status"), "paid") << way.name;
    }
}

// A pass cuts its runs from the queue as it was when the pass began. A change folded meanwhile
// into another operation keeps its row: a run of inserts never claims what is now a delete, with
// no payload to send, and the delete waits for a run of its own.
TEST_F(SyncQueueTest, ARunClaimsOnlyChangesStillOfItsOperation)
{
    auto& q = SyncQueue::instance();
    q.enqueue(ins, "c1", "customers", QVariantMap{{"id", "c1"}, {"name", "Ali"}});
    q.enqueue(ins, "c2", "customers", QVariantMap{{"id", "c2"}, {"name", "Sana"}});
    QList<qint64> run;
    for (const SyncQueueItem& i : q.waiting())
        run << *i.id;
    q.enqueue(del, "c1", "customers");
    const QList<SyncQueueItem> claimed = q.claimAll(run, ins);
    ASSERT_EQ(claimed.size(), 1);
    EXPECT_EQ(claimed.first().recordId, "c2");
    EXPECT_TRUE(claimed.first().payload.has_value());
    const auto left = q.getPending();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().recordId, "c1");
    EXPECT_EQ(left.first().operation, del);

    // The claimed changes come in the order asked for, with their payloads as they were queued.
    q.enqueue(ins, "c3", "customers", QVariantMap{{"id", "c3"}, {"is_archived", true}, {"cached_balance", 1.5}});
    q.enqueue(ins, "c4", "customers", QVariantMap{{"id", "c4"}, {"tags", QVariantList{"vip"}}});
    QList<qint64> later;
    for (const SyncQueueItem& i : q.waiting())
        if (i.operation == ins)
            later.prepend(*i.id);
    const QList<SyncQueueItem> reversed = q.claimAll(later, ins);
    ASSERT_EQ(reversed.size(), 2);
    EXPECT_EQ(reversed[0].recordId, "c4");
    EXPECT_EQ(reversed[1].recordId, "c3");
    EXPECT_EQ(reversed[0].payload->value("tags"), QJsonArray{"vip"});
    EXPECT_EQ(reversed[1].payload->value("is_archived"), true);
    EXPECT_EQ(reversed[1].payload->value("cached_balance"), 1.5);
    EXPECT_EQ(reversed[1].status, QueueStatus::processing);
}

TEST_F(SyncQueueTest, AFailedChangeTakesTheNextEditIntoItself)
{
    auto& q = SyncQueue::instance();
    q.enqueue(ins, "c1", "customers", QVariantMap{{"id", "c1"}, {"name", "Ali"}});
    const qint64 id = *q.waiting().first().id;
    ASSERT_TRUE(q.claim(id));
    q.markFailed(id, "row-level security");
    auto items = q.getPending();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().status, QueueStatus::failed);
    EXPECT_EQ(items.first().retryCount, 1);
    q.enqueue(upd, "c1", "customers", QVariantMap{{"name", "Ali Raza"}});
    items = q.getPending();
    ASSERT_EQ(items.size(), 1) << "one waiting change per record";
    EXPECT_EQ(items.first().operation, ins);
    EXPECT_EQ(items.first().status, QueueStatus::pending);
    EXPECT_EQ(items.first().payload->value("name"), "Ali Raza");
    q.markCompleted(*items.first().id);
    EXPECT_EQ(q.getPendingCount(), 0);
}

TEST_F(SyncQueueTest, ChangesLeftBeingSentByACrashWaitAgain)
{
    auto& q = SyncQueue::instance();
    q.enqueue(ins, "c1", "customers", QVariantMap{{"id", "c1"}, {"name", "Ali"}});
    q.enqueue(ins, "c2", "customers", QVariantMap{{"id", "c2"}, {"name", "Sana"}});
    ASSERT_TRUE(q.claim(*q.waiting().first().id));
    ASSERT_TRUE(q.claim(*q.waiting().first().id));
    q.enqueue(upd, "c2", "customers", QVariantMap{{"name", "Sana Bibi"}});
    q.recoverInterrupted();
    const auto items = q.getPending();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(q.unsyncedCount(), 3) << "nothing is left being sent";
    EXPECT_EQ(items[0].operation, ins);
    EXPECT_EQ(items[1].operation, ins);
    // The interrupted insert may have reached the backend: it goes again as it was sent, and the
    // later edit follows it as an update, so a retry never carries it over another counter's edit.
    EXPECT_EQ(items[1].payload->value("name"), "Sana");
    EXPECT_EQ(items[2].operation, upd);
    EXPECT_EQ(items[2].payload->value("name"), "Sana Bibi");
}

TEST_F(SyncQueueTest, TheRecordLookUpOfEveryWriteUsesTheRecordIndex)
{
    QStringList plan;
    for (const QVariantMap& r : db().query(QByteArray("EXPLAIN QUERY PLAN ") + SyncQueue::waitingOfRecordSql(), {"customers", "c1"}))
        plan << r.value("detail").toString();
    const QString text = plan.join(" | ");
    EXPECT_TRUE(text.contains("sqlite_autoindex__sync_queue")) << text.toStdString();
    EXPECT_FALSE(text.contains("idx_sync_queue_status")) << text.toStdString();
}

TEST(SyncQueueItemTest, PayloadOnlyFromAJsonObjectAndOnlyKnownOperations)
{
    const std::pair<QVariant, bool> cases[] = {{QString("{\"a\":1}"), true}, {QString("[]"), false}, {QString(""), false},
                                               {QString("{broken"), false}, {QVariant(), false}};
    for (const auto& [payload, has] : cases) {
        const auto item = SyncQueueItem::fromMap({{"id", 3}, {"payload", payload}, {"operation", "insert"}});
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->payload.has_value(), has) << payload.toString().toStdString();
        EXPECT_EQ(item->retryCount, 0);
        EXPECT_EQ(item->status, QueueStatus::pending);
    }
    EXPECT_FALSE(SyncQueueItem::fromMap({{"id", 3}, {"operation", "upsert"}}).has_value());
    EXPECT_EQ(SyncQueueItem::fromMap({{"id", 3}, {"operation", "delete"}})->operation, SyncOperation::remove);
    EXPECT_EQ(SyncQueueItem::fromMap({{"id", 3}, {"operation", "update"}, {"status", "failed"}})->status, QueueStatus::failed);
}

} // namespace
} // namespace tv
