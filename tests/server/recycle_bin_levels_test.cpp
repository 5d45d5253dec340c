// What each linked counter may do to the recycle bin: a bin item is the copy of a delete, so
// only a counter that may delete writes one; a counter that may add restores (and so takes the
// item out); an item whose 30 days are over may be purged by any counter.
#include "device_credential_fixture.h"

#include <QtCore/QDateTime>

namespace tv::test {
namespace {

class RecycleBinLevelsTest : public DeviceCredentialFixture {
protected:
    QJsonObject binItem(int daysAgo) const
    {
        return {{"id", "del_" + QUuid::createUuid().toString(QUuid::Id128)},
                {"business_id", owner.businessId},
                {"entity_type", "customer"},
                {"module_category", "parties"},
                {"title", "Customer: Khalid"},
                {"deleted_at", QDateTime::currentDateTimeUtc().addDays(-daysAgo).toString(Qt::ISODateWithMs)},
                {"original_data", R"({"name":"Khalid","phone_number":"03001112223"})"}};
    }
    // Whether the request changed exactly one item.
    bool changedOne(const QByteArray& method, const QString& path, const QJsonValue& body, const QString& token) const
    {
        const auto a = call(method, path, body, token, {{"Prefer", "return=representation"}});
        return (a.status == 200 || a.status == 201) && a.json().array().size() == 1;
    }
    bool stored(const QString& id) const { return harness->sql("SELECT count(*) FROM recycle_bin_items WHERE id = '" + id + "'") == "1"; }
};

TEST_F(RecycleBinLevelsTest, EachLevelDoesWhatItsDeletesAndRestoresNeed)
{
    struct Case {
        const char* name;
        QString role;
        int level;
        bool add, edit, removeFresh, removeExpired;
    };
    const Case cases[] = {
        {"view only", "viewer", 1, false, false, false, true},
        {"view and add", "staff", 2, false, false, true, true},
        {"editor", "editor", 3, false, false, true, true},
        {"manager", "manager", 4, true, true, true, true},
        {"cashier", "cashier", 5, false, false, true, true},
        {"the owner", {}, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString token = c.role.isEmpty() ? owner.accessToken : pairedDevice(c.role, c.level);

        const QJsonObject planted = binItem(0);
        EXPECT_EQ(changedOne("POST", "/rest/v1/recycle_bin_items", planted, token), c.add);
        EXPECT_EQ(stored(planted.value("id").toString()), c.add);

        const QJsonObject fresh = binItem(1);
        const QJsonObject expired = binItem(31);
        for (const QJsonObject& item : {fresh, expired})
            ASSERT_TRUE(changedOne("POST", "/rest/v1/recycle_bin_items", item, owner.accessToken));
        const QString one = "/rest/v1/recycle_bin_items?id=eq." + fresh.value("id").toString();
        EXPECT_EQ(changedOne("PATCH", one, QJsonObject{{"original_data", R"({"name":"Planted"})"}}, token), c.edit);
        EXPECT_EQ(changedOne("DELETE", one, {}, token), c.removeFresh);
        EXPECT_EQ(stored(fresh.value("id").toString()), !c.removeFresh);
        EXPECT_EQ(changedOne("DELETE", "/rest/v1/recycle_bin_items?id=eq." + expired.value("id").toString(), {}, token), c.removeExpired);
    }
}

// The copy a permitted delete makes lands beside it, sent again or not.
TEST_F(RecycleBinLevelsTest, AManagersDeleteLandsItsBinItem)
{
    const QString manager = pairedDevice("manager", 4);
    const QJsonObject khalid = customer(owner.businessId);
    ASSERT_EQ(add(owner.accessToken, khalid), 201);
    EXPECT_TRUE(changedOne("DELETE", "/rest/v1/customers?id=eq." + khalid.value("id").toString(), {}, manager));
    const QJsonObject copy = binItem(0);
    const auto sent = [&] {
        return call("POST", "/rest/v1/recycle_bin_items?on_conflict=id", QJsonArray{copy}, manager, {{"Prefer", "resolution=merge-duplicates"}}).status;
    };
    EXPECT_EQ(sent(), 201);
    EXPECT_EQ(sent(), 201) << "sent again";
    EXPECT_TRUE(stored(copy.value("id").toString()));
}

} // namespace
} // namespace tv::test
