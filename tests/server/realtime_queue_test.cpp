// Row changes reach subscribers without any writer sending a notice (a notice makes its
// transaction take a database-wide lock at commit), and changes made outside any request still
// reach them; a backlog comes a batch at a time, and every handler's writes go out as they commit.
#include "pg/pg_connection.h"
#include "realtime/row_change_listener.h"
#include "realtime_socket.h"
#include "server_fixture.h"

#include <QtCore/QScopeGuard>

#include <libpq-fe.h>

namespace tv::test {
namespace {

using Socket = RealtimeSocket;

class RealtimeQueueTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        owner = newOwner("Ali");
        watcher = std::make_unique<Socket>(harness->baseUrl());
        const QJsonArray changes{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "customers"}, {"filter", "business_id=eq." + owner.businessId}}};
        ASSERT_EQ(watcher->join("device_sessions_changes", owner.accessToken, changes), "ok");
    }

    // The row changes the watcher has had, as "TYPE id", in the order they came.
    QStringList changesSeen() const
    {
        QStringList out;
        for (const QJsonObject& f : watcher->frames) {
            if (!Socket::isRowChange(f))
                continue;
            const QJsonObject data = f.value("payload").toObject().value("data").toObject();
            const QJsonObject row = data.value(data.value("type") == "DELETE" ? "old_record" : "record").toObject();
            out << data.value("type").toString() + QLatin1Char(' ') + row.value("id").toString();
        }
        return out;
    }

    bool waitForChanges(const QStringList& expected) const
    {
        Socket::wait([&] { return changesSeen().size() >= expected.size(); });
        return changesSeen() == expected;
    }

    Owner owner;
    std::unique_ptr<Socket> watcher;
};

TEST_F(RealtimeQueueTest, WritingRequestsSendNoNoticeYetTheirChangesArrive)
{
    tvb::PgConnection listener;
    ASSERT_NO_THROW(listener.open(harness->conninfo()));
    listener.exec("LISTEN tv_row_changes");
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const struct {
        QByteArray method;
        QString path;
        QJsonObject body;
        int status;
    } requests[] = {
        {"POST", "/rest/v1/customers", {{"id", id}, {"business_id", owner.businessId}, {"name", "Sana"}, {"phone_number", "0300"}}, 201},
        {"PATCH", "/rest/v1/customers?id=eq." + id, {{"phone_number", "0301"}}, 204},
        {"DELETE", "/rest/v1/customers?id=eq." + id, {}, 204},
    };
    QStringList expected;
    for (const auto& r : requests) {
        ASSERT_EQ(call(r.method, r.path, r.body.isEmpty() ? QJsonValue() : QJsonValue(r.body), owner.accessToken).status, r.status)
            << r.method.constData();
        expected << QString::fromLatin1(r.method == "POST" ? "INSERT" : r.method == "PATCH" ? "UPDATE" : "DELETE") + QLatin1Char(' ') + id;
        EXPECT_TRUE(waitForChanges(expected)) << r.method.constData() << ": " << changesSeen().join(", ").toStdString();
    }
    // A notice would have come with each commit, before the change reached the watcher.
    Socket::wait([] { return false; }, 200);
    PQconsumeInput(listener.raw());
    PGnotify* n = PQnotifies(listener.raw());
    EXPECT_EQ(n, nullptr) << "a writer sent a notice: " << (n ? n->extra : "");
    if (n)
        PQfreemem(n);
}

// A console's statement is no request of the server's: its changes come on the hub's own round,
// in the order made.
TEST_F(RealtimeQueueTest, ChangesMadeOutsideAnyRequestReachSubscribersInOrder)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString b = owner.businessId;
    harness->sql(QStringLiteral("BEGIN; "
                                "INSERT INTO public.customers (id, business_id, name, phone_number) VALUES ('%1', '%2', 'Bilal', '0300'); "
                                "UPDATE public.customers SET name = 'Bilal Khan' WHERE id = '%1'; "
                                "COMMIT")
                     .arg(id, b));
    // The hub reads a row as it stands when it hands the change on; one already deleted goes
    // nowhere, so the delete waits.
    ASSERT_TRUE(waitForChanges({"INSERT " + id, "UPDATE " + id})) << changesSeen().join(", ").toStdString();
    harness->sql(QStringLiteral("DELETE FROM public.customers WHERE id = '%1'").arg(id));
    EXPECT_TRUE(waitForChanges({"INSERT " + id, "UPDATE " + id, "DELETE " + id})) << changesSeen().join(", ").toStdString();
}

// Changes taken free their pages for the next ones: a queue that only grew would make every
// drain read all the changes it ever held. The hub frees them a little after it took them, so
// each round waits until the queue's free space map says every page is free again.
TEST_F(RealtimeQueueTest, TheQueueReusesThePagesOfChangesTaken)
{
    constexpr int kRows = 500;
    harness->sql("CREATE EXTENSION IF NOT EXISTS pg_freespacemap SCHEMA extensions");
    const auto allPagesFree = [&] {
        return harness->sql("SELECT count(*) FROM extensions.pg_freespace('realtime.pending_changes') WHERE avail < 4096") == "0";
    };
    QList<qint64> sizes;
    for (int round = 0; round < 3; ++round) {
        harness->sql(QStringLiteral("INSERT INTO public.customers (id, business_id, name, phone_number) "
                                    "SELECT '%1-' || %2 || '-' || g, '%1', 'Customer ' || g, '0300' FROM generate_series(1, %3) g")
                         .arg(owner.businessId)
                         .arg(round)
                         .arg(kRows));
        const int expected = kRows * (round + 1);
        Socket::wait([&] { return watcher->count(Socket::isRowChange) >= expected; });
        ASSERT_EQ(watcher->count(Socket::isRowChange), expected) << "round " << round;
        Socket::wait(allPagesFree);
        ASSERT_TRUE(allPagesFree()) << "round " << round << ": the pages of the changes taken stay in use";
        sizes << harness->sql("SELECT pg_relation_size('realtime.pending_changes')").toLongLong();
    }
    EXPECT_LE(sizes.last(), sizes.first()) << "queue sizes after each round: " << sizes[0] << ", " << sizes[1] << ", " << sizes[2];
}

// An import of more changes than the hub takes at once arrives whole and in order, taken by
// statements of a batch at most: one statement for the whole backlog would hold all of it in the
// hub's memory, and its subscribers waiting, at once.
TEST_F(RealtimeQueueTest, ABacklogIsTakenInBoundedBatchesInOrder)
{
    constexpr int kBatch = tvb::RowChangeListener::kBatch;
    constexpr int kRows = 2 * kBatch + kBatch / 2;
    // Each statement that takes changes out of the queue notes how many it took.
    harness->sql("CREATE SCHEMA IF NOT EXISTS queue_watch; "
                 "GRANT USAGE ON SCHEMA queue_watch TO PUBLIC; "
                 "CREATE TABLE IF NOT EXISTS queue_watch.taken (n bigint NOT NULL); "
                 "TRUNCATE queue_watch.taken; "
                 "CREATE OR REPLACE FUNCTION queue_watch.note_taken() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ "
                 "BEGIN INSERT INTO queue_watch.taken SELECT count(*) FROM gone; RETURN NULL; END $$; "
                 "CREATE OR REPLACE TRIGGER note_taken AFTER DELETE ON realtime.pending_changes REFERENCING OLD TABLE AS gone "
                 "FOR EACH STATEMENT EXECUTE FUNCTION queue_watch.note_taken()");
    const auto unwatch = qScopeGuard([&] { harness->sql("DROP TRIGGER IF EXISTS note_taken ON realtime.pending_changes"); });
    harness->sql(QStringLiteral("INSERT INTO public.customers (id, business_id, name, phone_number) "
                                "SELECT '%1-i' || g, '%1', 'Customer ' || g, '0300' FROM generate_series(1, %2) g")
                     .arg(owner.businessId)
                     .arg(kRows));
    QStringList expected;
    for (int i = 1; i <= kRows; ++i)
        expected << QStringLiteral("INSERT %1-i%2").arg(owner.businessId).arg(i);
    const bool inOrder = waitForChanges(expected);
    EXPECT_EQ(changesSeen().size(), kRows);
    EXPECT_TRUE(inOrder) << "the changes came out of order";
    const QStringList taken = harness->sql("SELECT coalesce(max(n), 0) || ' ' || coalesce(sum(n), 0) FROM queue_watch.taken").split(' ');
    ASSERT_EQ(taken.size(), 2);
    EXPECT_LE(taken[0].toInt(), kBatch) << "one statement took " << taken[0].toStdString() << " changes";
    EXPECT_GE(taken[1].toInt(), kRows);
}

// The hub's round is long here, so only a writing request's own word brings its changes out: a
// write of every handler, not only of the tables' requests, reaches the subscriber. A trigger of
// the fixture makes each handler's write announce a customer of the owner's.
class RealtimeQueueLongRoundTest : public RealtimeQueueTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        QString why;
        ASSERT_TRUE(harness->restartServer({"--realtime-round", "3600"}, &why)) << why.toStdString();
        RealtimeQueueTest::SetUp();
    }
    void TearDown() override
    {
        watcher.reset();
        harness->sql("DROP TRIGGER IF EXISTS announce ON storage.objects; DROP TRIGGER IF EXISTS announce ON auth.users");
        QString why;
        EXPECT_TRUE(harness->restartServer({}, &why)) << why.toStdString();
    }
};

TEST_F(RealtimeQueueLongRoundTest, EveryHandlersWritesReachSubscribersAsTheyCommit)
{
    harness->sql("CREATE SCHEMA IF NOT EXISTS queue_watch; "
                 "GRANT USAGE ON SCHEMA queue_watch TO PUBLIC; "
                 "CREATE OR REPLACE FUNCTION queue_watch.announce() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ "
                 "BEGIN INSERT INTO public.customers (id, business_id, name, phone_number) VALUES (TG_ARGV[0], TG_ARGV[1], TG_TABLE_NAME, '0300') ON CONFLICT (id) DO NOTHING; "
                 "RETURN NULL; END $$");
    const QString b = owner.businessId;
    const struct {
        const char* name;
        QString table; // the handler's table the fixture's trigger watches
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
    } writes[] = {
        {"an account's details", "auth.users", "PUT", "/auth/v1/user", R"({"data":{"shop_sign":"Ali Traders"}})", 200},
        {"a stored file", "storage.objects", "POST", "/storage/v1/object/attachments/retail_sync/" + b + "/pos_settings.json", R"({"printer":"58mm"})", 200},
    };
    QStringList expected;
    for (const auto& w : writes) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        harness->sql(QStringLiteral("CREATE OR REPLACE TRIGGER announce AFTER INSERT OR UPDATE ON %1 FOR EACH STATEMENT "
                                    "EXECUTE FUNCTION queue_watch.announce('%2', '%3')")
                         .arg(w.table, id, b));
        const HttpAnswer a = httpCall(w.method, harness->baseUrl() + w.path, w.body,
                                      headers(owner.accessToken, {{"Content-Type", "application/json"}, {"x-upsert", "true"}}));
        harness->sql(QStringLiteral("DROP TRIGGER announce ON %1").arg(w.table));
        ASSERT_EQ(a.status, w.status) << w.name << ": " << a.body.toStdString();
        expected << "INSERT " + id;
        EXPECT_TRUE(waitForChanges(expected)) << w.name << ": " << changesSeen().join(", ").toStdString();
    }
}

} // namespace
} // namespace tv::test
