// How far a file holds a table's rows: the point stored with a merged answer, and when a later
// pull may ask from it or must ask for every row again.
#include "core/offline/offline_database.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "core/sync/pull_points.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

using PullPointsTest = test::AppTest;

QString pointOf(SqliteConnection& c, const QString& table, const QString& business, const QString& now)
{
    const auto since = pull_points::since(c, table, business, now);
    return since ? since->point : QString();
}

QJsonObject supplier(const char* id, const char* business = "b1")
{
    return QJsonObject{{"id", id}, {"business_id", business}, {"name", "Green Mart"}, {"phone_number", "0321 7654321"}};
}

// An answer stored with the point it was asked after, on a file that holds (or not) a change of
// its own to one of the answer's rows.
TEST_F(PullPointsTest, AMergedAnswerLeavesItsPointUnlessItKeptARow)
{
    struct Case {
        const char* name;
        QString point;
        bool pendingRow; // s2 has a change here not yet sent
        QString businessId;
        QString stored; // the point a later pull asks from, asked at point 900
    };
    const Case cases[] = {
        {"an answer with its point", "700", false, "b1", "700"},
        {"an answer without a point (an older backend)", "", false, "b1", ""},
        {"an answer that kept a row changed here", "700", true, "b1", ""},
        {"an answer of no one business", "700", false, "", ""},
    };
    for (const Case& k : cases) {
        SqliteConnection& c = OfflineDatabase::instance().connection();
        c.exec("DELETE FROM suppliers");
        if (c.hasTable("_pull_points"))
            c.exec("DELETE FROM _pull_points");
        if (k.pendingRow)
            c.run("INSERT INTO suppliers (id, business_id, name, phone_number, _sync_status) VALUES ('s2', 'b1', 'Mine', '0300', 'pending_update')");
        RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{supplier("s1"), supplier("s2")}, k.businessId, false);
        remote.changePoint = k.point;
        remote.changeAskedAt = "2026-03-01T10:00:00.000Z";
        mergeRemoteRows(c, remote);
        EXPECT_EQ(pointOf(c, "suppliers", "b1", "900"), k.stored) << k.name;
        EXPECT_EQ(pointOf(c, "customers", "b1", "900"), "") << k.name << ": no other table's";
        EXPECT_EQ(pointOf(c, "suppliers", "b2", "900"), "") << k.name << ": no other business's";
    }
}

// A stored point is asked from only while it still describes the file and the backend.
TEST_F(PullPointsTest, AStoredPointIsAskedFromOnlyWhileTheFileHoldsTheRowsOfOneBackend)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    EXPECT_EQ(pointOf(c, "suppliers", "b1", "900"), "") << "a file that never stored a point";
    RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{supplier("s1")}, "b1", false);
    remote.changePoint = "700";
    remote.changeAskedAt = "2026-03-01T10:00:00.000Z";
    mergeRemoteRows(c, remote);
    struct Case {
        const char* name;
        QString now;
        QString asked;
    };
    const Case cases[] = {
        {"the backend moved on", "900", "700"},
        {"nothing was written on the backend since", "700", "700"},
        {"the backend's point lies before the stored one (another backend)", "650", ""},
        // The round's point could not be read: the table still asks only for what changed since.
        {"the backend gave no point", "", "700"},
        {"the backend's point is no number", "7a0", "700"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pointOf(c, "suppliers", "b1", k.now), k.asked) << k.name;

    // A point stored later replaces the earlier one.
    remote.changePoint = "800";
    mergeRemoteRows(c, remote);
    EXPECT_EQ(pointOf(c, "suppliers", "b1", "900"), "800");
    EXPECT_EQ(pull_points::since(c, "suppliers", "b1", "900")->askedAt, "2026-03-01T10:00:00.000Z");

    // The file emptied of the business's rows (all data cleared) asks for every row again.
    c.exec("DELETE FROM suppliers");
    EXPECT_EQ(pointOf(c, "suppliers", "b1", "900"), "") << "the rows are gone";
    mergeRemoteRows(c, remote);
    test::run(OfflineDatabase::instance().clearAllData());
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('s9', 'b1', 'Added here', '0300')");
    EXPECT_EQ(pointOf(c, "suppliers", "b1", "900"), "") << "the points were cleared with the data";
}

// The rows written in the file at or after the point's asking (a sale's stock moved here, an edit,
// another merge), but not by the merge of its answer, are asked for again by id, unless there are
// too many of them.
TEST_F(PullPointsTest, RowsWrittenSinceThePointAreAskedForAgain)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    c.run("INSERT INTO products (id, business_id, name, updated_at, _local_updated_at) VALUES "
          "('p1', 'b1', 'Before', '2026-03-01T09:00:00.000Z', '2026-03-01T09:00:00.000Z'), "
          "('p2', 'b1', 'Stock moved here', '2026-03-01T10:00:05.000Z', '2026-03-01T09:00:00.000Z'), "
          "('p3', 'b1', 'Written here', '2026-03-01T09:00:00.000Z', '2026-03-01T10:00:00.000Z'), "
          "('p4', 'b2', 'Another shop', '2026-03-01T10:00:05.000Z', '2026-03-01T10:00:05.000Z'), "
          "('p5', 'b1', 'Never written here', NULL, NULL), "
          "('p6', 'b1', 'Written by the answer', NULL, '2026-03-01T10:00:01.000123Z')");
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number, _local_updated_at) VALUES ('s1', 'b1', 'Green Mart', '0300', "
          "'2026-03-01T10:00:01.000Z')");
    const pull_points::Since since{"700", "2026-03-01T10:00:00.000Z", "2026-03-01T10:00:01.000123Z"};
    const auto written = [&](const pull_points::Since& s, const QString& table, int limit) {
        std::optional<QStringList> ids = pull_points::writtenHereSince(c, table, "b1", s, limit);
        if (ids)
            ids->sort();
        return ids.value_or(QStringList{"all"});
    };
    EXPECT_EQ(written(since, "products", 10), (QStringList{"p2", "p3"}));
    EXPECT_EQ(written(since, "products", 2), (QStringList{"p2", "p3"}));
    EXPECT_EQ(written(since, "products", 1), QStringList{"all"}) << "more than asked for by id";
    EXPECT_EQ(written({"700", "2026-03-01T11:00:00.000Z", ""}, "products", 10), QStringList()) << "nothing written since";
    EXPECT_EQ(written(since, "suppliers", 10), QStringList{"s1"}) << "a table without a time of its rows' own";
}

} // namespace
} // namespace tv
