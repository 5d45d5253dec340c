// The staff document of a register emptied by a removal that could not be written at once (made
// offline, or whose upload failed): it is written empty on the next chance, after a restart too,
// so an empty counter never takes the removed member back from it.
#include "core/offline/connectivity_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "support/fake_cloud_files.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {
namespace {

class StaffRegisterDocumentTest : public test::CloudFileTest {
protected:
    void SetUp() override
    {
        CloudFileTest::SetUp();
        goOffline();
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    StaffNotifier& staff()
    {
        auto& s = staffProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&s] { return s.state().loaded(); }));
        return s;
    }
    void goOffline()
    {
        test::fakeConnectivity().online = false;
        test::run(ConnectivityService::instance().initialize());
        ASSERT_FALSE(ConnectivityService::instance().isOnline());
    }
    // The names the document holds; "(none)" while there is none.
    QStringList documentNames() const
    {
        const QString path = StaffStorage::staffDocumentPath(business);
        if (!bucket.objects.contains(path))
            return {"(none)"};
        QStringList out;
        for (const QJsonValue& v : QJsonDocument::fromJson(bucket.objects.value(path)).array())
            out << v.toObject().value("name").toString();
        return out;
    }

    QString business;
};

TEST_F(StaffRegisterDocumentTest, AnEmptiedRegisterIsWrittenOnceItCanBe)
{
    struct Case {
        const char* what;
        bool offline;    // else online, and its upload fails
        bool restarted;  // the app restarted before the connection came back
    };
    const Case cases[] = {
        {"removed offline", true, false},
        {"removed offline, then a restart", true, true},
        {"its upload failed", false, false},
        {"its upload failed, then a restart", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bucket.online = true;
        bucket.failUploads = false;
        ASSERT_TRUE(test::run(staff().addStaff({.name = "Ali", .phoneNumber = "0300-1234567", .role = "Cook"})));
        const QString ali = staff().state().listOrEmpty().first().id;
        ASSERT_TRUE(test::waitUntil([this] { return documentNames() == QStringList{"Ali"}; })) << documentNames().join(',').toStdString();

        bucket.online = !c.offline;
        bucket.failUploads = !c.offline;
        ASSERT_TRUE(test::run(staff().deleteStaff(ali)));
        test::settle();
        EXPECT_EQ(documentNames(), QStringList{"Ali"}) << "nothing could be written yet";
        if (c.restarted) {
            restart();
            goOffline();
            business = test::run(context().service<BusinessService>().getActiveBusinessId());
            test::run(context().service<StaffStorage>().init(business));
            EXPECT_TRUE(staff().state().listOrEmpty().isEmpty());
        }

        bucket.online = true;
        bucket.failUploads = false;
        test::fakeConnectivity().set(true);
        EXPECT_TRUE(test::waitUntil([this] { return documentNames().isEmpty(); })) << documentNames().join(',').toStdString();
        goOffline();
    }
}

} // namespace
} // namespace tv
