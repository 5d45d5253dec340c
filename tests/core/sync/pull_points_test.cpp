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
        mergeRemoteRows(c, remote);
        EXPECT_EQ(pull_points::since(c, "suppliers", "b1", "900"), k.stored) << k.name;
        EXPECT_EQ(pull_points::since(c, "customers", "b1", "900"), "") << k.name << ": no other table's";
        EXPECT_EQ(pull_points::since(c, "suppliers", "b2", "900"), "") << k.name << ": no other business's";
    }
}

// A stored point is asked from only while it still describes the file and the backend.
TEST_F(PullPointsTest, AStoredPointIsAskedFromOnlyWhileTheFileHoldsTheRowsOfOneBackend)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    EXPECT_EQ(pull_points::since(c, "suppliers", "b1", "900"), "") << "a file that never stored a point";
    RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{supplier("s1")}, "b1", false);
    remote.changePoint = "700";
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
        {"the backend gave no point", "", ""},
        {"the backend's point is no number", "7a0", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pull_points::since(c, "suppliers", "b1", k.now), k.asked) << k.name;

    // A point stored later replaces the earlier one.
    remote.changePoint = "800";
    mergeRemoteRows(c, remote);
    EXPECT_EQ(pull_points::since(c, "suppliers", "b1", "900"), "800");

    // The file emptied of the business's rows (all data cleared) asks for every row again.
    c.exec("DELETE FROM suppliers");
    EXPECT_EQ(pull_points::since(c, "suppliers", "b1", "900"), "") << "the rows are gone";
    mergeRemoteRows(c, remote);
    test::run(OfflineDatabase::instance().clearAllData());
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('s9', 'b1', 'Added here', '0300')");
    EXPECT_EQ(pull_points::since(c, "suppliers", "b1", "900"), "") << "the points were cleared with the data";
}

} // namespace
} // namespace tv
