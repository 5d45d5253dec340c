// A backend answer taken before this PC's delete reached the backend arrives after it: the
// record, gone here and on the backend, must not come back from that answer.
#include "core/offline/offline_database.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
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

} // namespace
} // namespace tv
