// Row changes reach subscribers without any writer sending a notice (a notice makes its
// transaction take a database-wide lock at commit), and changes made outside any request still
// reach them.
#include "pg/pg_connection.h"
#include "realtime_socket.h"
#include "server_fixture.h"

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

} // namespace
} // namespace tv::test
