#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "support/test_app.h"

namespace tv {
namespace {

using SyncQueueTest = test::AppTest;

struct Op {
    const char* operation;
    QVariantMap payload;
};

struct Case {
    const char* name;
    QList<Op> ops;
    QStringList rows;          // "operation" of each waiting row, oldest first
    QVariantMap lastPayload;   // payload of the last row (empty: none)
};

TEST_F(SyncQueueTest, CoalescingOfEveryPair)
{
    const QVariantMap full{{"id", "c1"}, {"business_id", "b1"}, {"name", "Ali"}, {"phone_number", "0300"}};
    const Case cases[] = {
        {"insert, update", {{"insert", full}, {"update", {{"name", "Ali Raza"}}}}, {"insert"},
         {{"id", "c1"}, {"business_id", "b1"}, {"name", "Ali Raza"}, {"phone_number", "0300"}}},
        {"insert, delete", {{"insert", full}, {"delete", {}}}, {}, {}},
        {"insert, insert", {{"insert", full}, {"insert", {{"id", "c1"}, {"name", "B"}}}}, {"insert"}, {{"id", "c1"}, {"name", "B"}}},
        {"update, update", {{"update", {{"name", "A"}}}, {"update", {{"phone_number", "9"}}}}, {"update"}, {{"name", "A"}, {"phone_number", "9"}}},
        {"update, delete", {{"update", {{"name", "A"}}}, {"delete", {}}}, {"delete"}, {}},
        {"update, insert", {{"update", {{"name", "A"}}}, {"insert", full}}, {"insert"}, full},
        {"delete, insert", {{"delete", {}}, {"insert", full}}, {"insert"}, full},
        {"delete, update", {{"delete", {}}, {"update", {{"name", "A"}}}}, {"update"}, {{"name", "A"}}},
        {"delete, delete", {{"delete", {}}, {"delete", {}}}, {"delete"}, {}},
        {"insert, update, delete", {{"insert", full}, {"update", {{"name", "X"}}}, {"delete", {}}}, {}, {}},
    };
    for (const Case& c : cases) {
        OfflineDatabase::instance().connection().exec("DELETE FROM _sync_queue");
        for (const Op& op : c.ops)
            SyncQueue::instance().enqueue(op.operation, "c1", "customers",
                                          QString::fromLatin1(op.operation) == "delete" ? std::nullopt : std::optional(op.payload));
        const auto items = SyncQueue::instance().getPending();
        QStringList ops;
        for (const auto& i : items)
            ops << i.operation;
        EXPECT_EQ(ops, c.rows) << c.name;
        if (!items.isEmpty()) {
            EXPECT_EQ(items.last().payload.value_or(QVariantMap()), c.lastPayload) << c.name;
        }
    }
}

TEST_F(SyncQueueTest, FailedAndProcessingRowsStandApart)
{
    auto& q = SyncQueue::instance();
    q.enqueue("insert", "c1", "customers", QVariantMap{{"id", "c1"}});
    const qint64 id = *q.getPending().first().id;
    q.markProcessing(id);
    EXPECT_EQ(q.getPendingCount(), 0) << "processing rows are not counted";
    q.markFailed(id, "timeout");
    q.enqueue("update", "c1", "customers", QVariantMap{{"name", "Ali"}});
    const auto items = q.getPending();
    ASSERT_EQ(items.size(), 2) << "a failed insert and a new pending update";
    EXPECT_EQ(items[0].status, "failed");
    EXPECT_EQ(items[0].retryCount, 1);
    EXPECT_EQ(items[1].operation, "update");
    EXPECT_EQ(q.getPendingCount(), 2);
    q.markCompleted(id);
    EXPECT_EQ(q.getPendingCount(), 1);
}

TEST(SyncQueueItemTest, PayloadOnlyFromAJsonObject)
{
    const std::pair<QVariant, bool> cases[] = {{QString("{\"a\":1}"), true}, {QString("[]"), false}, {QString(""), false},
                                               {QString("{broken"), false}, {QVariant(), false}};
    for (const auto& [payload, has] : cases) {
        const auto item = SyncQueueItem::fromMap({{"id", 3}, {"payload", payload}, {"operation", "insert"}});
        EXPECT_EQ(item.payload.has_value(), has) << payload.toString().toStdString();
        EXPECT_EQ(item.retryCount, 0);
        EXPECT_EQ(item.status, "pending");
    }
}

} // namespace
} // namespace tv
