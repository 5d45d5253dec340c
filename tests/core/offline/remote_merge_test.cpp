// How a backend answer enters a local table: a record deleted here does not come back from an
// older answer, and the whole table's answer sweeps what it lacks and nothing else.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

using RemoteMergeTest = test::AppTest;

TEST_F(RemoteMergeTest, ARecordDeletedHereIsNotBroughtBackByAnOlderAnswer)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const QJsonArray answer{QJsonObject{{"id", "s1"}, {"business_id", "b1"}, {"name", "Green Mart"}, {"phone_number", "0321 7654321"}},
                            QJsonObject{{"id", "s2"}, {"business_id", "b1"}, {"name", "Madina Store"}, {"phone_number", "0300 1234567"}}};
    RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("suppliers"), answer, "b1", true);

    // The delete of s1 was taken by the backend while the answer was on its way.
    rememberDeletedHere(c, "suppliers", "s1");
    const MergeOutcome merged = mergeRemoteRows(c, remote);
    EXPECT_EQ(merged.stored, 1);
    EXPECT_EQ(merged.kept, 1);
    EXPECT_EQ(c.scalar("SELECT group_concat(id) FROM suppliers").toString(), "s2");

    // Other tables' rows of the same id are not affected.
    rememberDeletedHere(c, "customers", "s2");
    EXPECT_EQ(mergeRemoteRows(c, remote).stored, 1);
}

// Two pulls within one moment (the clock stands still): the second still sweeps the row the
// first stored and it lacks, and keeps what it could not write and what waits to be sent.
TEST_F(RemoteMergeTest, TheWholeTablesAnswerSweepsWhatItLacksAndNothingElse)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const auto supplier = [](const char* id, const char* name) {
        return QJsonObject{{"id", id}, {"business_id", "b1"}, {"name", name}, {"phone_number", "0321 7654321"}};
    };
    const QJsonArray first{supplier("s1", "Green Mart"), supplier("s2", "Madina Store"), supplier("s3", "Old Shop")};
    ASSERT_EQ(mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), first, "b1", true)).stored, 3);
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number, _sync_status) VALUES ('s4', 'b1', 'New here', '0300', 'pending_create')");
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('x1', 'b2', 'Another business', '0300')");

    // s1 comes with a column this file lacks and a nested value; s2 as a row the file refuses.
    QJsonObject wider = supplier("s1", "Green Mart Traders");
    wider.insert("region", "Punjab");
    wider.insert("tags", QJsonObject{{"vip", true}});
    QJsonObject refused = supplier("s2", "Madina Store");
    refused.insert("name", QJsonValue::Null);
    const MergeOutcome second = mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{wider, refused}, "b1", true));
    EXPECT_EQ(second.stored, 1);
    EXPECT_EQ(second.refused, 1);
    EXPECT_EQ(second.swept, 1) << "only the row the answer lacks";
    EXPECT_EQ(c.scalar("SELECT group_concat(id || ':' || name, ', ') FROM (SELECT * FROM suppliers ORDER BY id)").toString(),
              "s1:Green Mart Traders, s2:Madina Store, s4:New here, x1:Another business");

    // s4 was sent and confirmed while the answer was on its way: an answer asked before it landed
    // does not take it away.
    c.run("UPDATE suppliers SET _sync_status = 'synced' WHERE id = 's4'");
    RemoteRows late = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{wider, supplier("s2", "Madina Store")}, "b1", true);
    late.changingWhenAsked = {"s4"};
    EXPECT_EQ(mergeRemoteRows(c, late).swept, 0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE id = 's4'").toInt(), 1);
    const MergeOutcome next = mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{wider, supplier("s2", "Madina Store")}, "b1", true));
    EXPECT_EQ(next.swept, 1) << "a later answer that still lacks it speaks for it";
}

// A record added here and confirmed while the whole table's answer was on its way is not in that
// answer: it is newer than the answer, not deleted on another counter.
TEST_F(RemoteMergeTest, ARecordAddedHereAfterTheAnswerWasAskedForIsNotSweptByIt)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const QJsonObject kept{{"id", "s1"}, {"business_id", "b1"}, {"name", "Green Mart"}, {"phone_number", "0321 7654321"}};
    RemoteRows late = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{kept}, "b1", true);
    late.askedAt = utcNowText();
    clock.advance(std::chrono::milliseconds(5));
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("suppliers", "s2", {{"business_id", "b1"}, {"name", "New here"}, {"phone_number", "0300"}})));
    // Sent and confirmed before the answer is merged: nothing of it waits any more.
    c.run("DELETE FROM _sync_queue");
    c.run("UPDATE suppliers SET _sync_status = 'synced' WHERE id = 's2'");

    EXPECT_EQ(mergeRemoteRows(c, late).swept, 0);
    EXPECT_EQ(c.scalar("SELECT group_concat(id) FROM (SELECT id FROM suppliers ORDER BY id)").toString(), "s1,s2");
    clock.advance(std::chrono::milliseconds(5));
    RemoteRows later = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{kept}, "b1", true);
    later.askedAt = utcNowText();
    EXPECT_EQ(mergeRemoteRows(c, later).swept, 1) << "an answer asked for after it was written and still lacking it speaks for it";
}

} // namespace
} // namespace tv
