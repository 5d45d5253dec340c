// This PC registering its session row on the real backend: the row it makes, the row it finds
// and keeps alive (taking over placeholder names, never a name the owner gave), the owner taking
// the row back after signing in on it, and a failed registration that leaves a session all the
// same.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "features/auth/models/user_profile.h"
#include "support/backend_app_test.h"
#include "support/fake_plugins.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

// The fixture signs an owner in, makes sure the business exists and keeps the three values that
// identify this PC's row. Each test sets up a starting state in secure storage, the preferences or
// the table, runs registerCurrentDevice, and compares the row on the server with the session the
// service holds, since the two may differ.
class DeviceRegistrationTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("owner"));
        uid = BackendClient::instance().auth().session()->user.id;
        const UserProfile me{.id = uid, .fullName = "Ali Raza", .mobileNumber = "03001234567"};
        test::fakeSecureStorage().values.insert("user_profile", QString::fromUtf8(QJsonDocument(me.toJson()).toJson()));
        business = test::run(BusinessService::instance().getActiveBusinessId());
        // The business is put in place before the tests register devices in it or insert session
        // rows for it by SQL.
        test::run(BusinessService::instance().ensureBusinessExists(business, uid));
        fingerprint = test::run(DeviceSessionService::instance().getDeviceFingerprint());
    }

    // This PC as a linked device, as its secure role cache says.
    void storeFollower(const QString& role, const QString& level, const QString& label)
    {
        // A reference, so the inserts land in the shared fake storage. Level and flags are stored
        // as text. preloadCachedRole comes last because it must find all five values.
        auto& secure = test::fakeSecureStorage().values;
        secure.insert("is_sub_device", "true");
        secure.insert("sub_device_role", role);
        secure.insert("sub_device_perm_level", level);
        secure.insert("sub_device_label", label);
        secure.insert("sub_device_active", "true");
        test::run(DeviceSessionService::preloadCachedRole());
    }
    // The argument is pasted in as raw SQL without a cast, so a caller that wants a comparison as
    // text adds ::text itself.
    QString row(const QString& columns)
    {
        return harness->sql(QStringLiteral("SELECT %1 FROM public.device_sessions WHERE business_id = '%2' AND device_fingerprint = '%3'")
                                .arg(columns, business, fingerprint));
    }

    QString uid, business, fingerprint;
};

TEST_F(DeviceRegistrationTest, EachStartingRowEndsAsThePartSays)
{
    // The detected name depends on the machine running the test, so the expected rows are built
    // from it at run time.
    const QString detected = detectWebOrNativeDeviceName();
    struct Case {
        const char* name;
        bool follower;        // stored as a cashier counter "Counter 2"
        bool explicitOwner;   // the owner just signed in by mobile number on this PC
        std::optional<QString> existing; // the row found: "name|role|level"; none: no row
        QString wantRow;      // name|role|stored level|type|active
        const char* sessionRole;
        // The level in the service's session, which need not be the stored one: a cashier is
        // stored with 2 but has 5 in the session.
        int sessionLevel;
    };
    // In "Back Office||2" the role is NULL and the level 2. Registration leaves both in the row
    // and only makes it desktop and active, yet the session answers owner with level 4.
    const Case cases[] = {
        {"owner, no row", false, false, std::nullopt, detected + "|owner|4|desktop|true", "owner", 4},
        {"owner, a row without a name", false, false, "|owner|4", detected + "|owner|4|desktop|true", "owner", 4},
        {"owner, a row named Web Browser", false, false, "Web Browser|owner|4", detected + "|owner|4|desktop|true", "owner", 4},
        {"owner, a row named Windows PC", false, false, "Windows PC|owner|4", detected + "|owner|4|desktop|true", "owner", 4},
        {"owner, a row the owner named", false, false, "Back Office|owner|4", "Back Office|owner|4|desktop|true", "owner", 4},
        {"a row without a role is the owner's", false, false, "Back Office||2", "Back Office||2|desktop|true", "owner", 4},
        {"owner signed in on a viewer's row", false, true, "Back Office|viewer|1", "Back Office|owner|4|desktop|true", "owner", 4},
        {"a viewer's row without the owner's sign-in", false, false, "Back Office|viewer|1", "Back Office|viewer|1|desktop|true", "viewer", 1},
        {"a cashier counter, no row", true, false, std::nullopt, "Counter 2|cashier|2|desktop|true", "cashier", 5},
        // Whether a linked device is active is the owner's to say.
        {"a cashier counter, its row switched off", true, true, "Till|cashier|2", "Till|cashier|2|desktop|false", "cashier", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database and one service instance, so rows, secure keys, the
        // service's cache and the preferences are cleared each time. This has to come before
        // storeFollower, which fills the same secure keys again.
        harness->sql("DELETE FROM public.device_sessions WHERE business_id = '" + business + "'");
        for (const char* key : {"is_sub_device", "sub_device_role", "sub_device_perm_level", "sub_device_label", "sub_device_active"})
            test::fakeSecureStorage().values.remove(key);
        auto& devices = DeviceSessionService::instance();
        devices.clearCache(true);
        context().preferences().remove("cached_is_sub_device");
        context().preferences().remove("cached_device_role");
        context().preferences().remove("cached_device_perm");
        if (c.follower)
            storeFollower("cashier", "5", "Counter 2");
        // Set in every round, also to false, so that no case depends on what the one before it
        // left.
        devices.setExplicitOwnerLogin(c.explicitOwner);
        if (c.existing) {
            // split keeps empty parts, so "|owner|4" still gives three, the first of them empty,
            // and the indexes below stay valid.
            const QStringList parts = c.existing->split('|');
            // The row starts as mobile, inactive and three days old. Desktop, true and a fresh
            // time in the result must therefore come from the registration. nullif turns an empty
            // role into NULL.
            harness->sql(QStringLiteral("INSERT INTO public.device_sessions (business_id, owner_user_id, device_fingerprint, device_name, "
                                        "device_type, role, permission_level, is_active, last_active_at) VALUES ('%1', '%2', '%3', '%4', "
                                        "'mobile', nullif('%5', ''), %6, false, now() - interval '3 days')")
                             .arg(business, uid, fingerprint, parts[0], parts[1], parts[2]));
        }
        // Cleared after the setup, so that the exact comparison below sees only lines from this
        // registration.
        notice_log::clear();

        test::run(devices.registerCurrentDevice());
        test::settle();

        EXPECT_EQ(row("device_name || '|' || coalesce(role, '') || '|' || permission_level || '|' || device_type || '|' || is_active"), c.wantRow);
        // Holds for the switched-off cashier too: its activity time moves although is_active stays
        // false.
        EXPECT_EQ(row("(last_active_at > now() - interval '1 minute')::text"), "true");
        EXPECT_EQ(devices.session().value("role").toString(), c.sessionRole);
        EXPECT_EQ(devices.session().value("permission_level").toInt(), c.sessionLevel);
        EXPECT_FALSE(devices.session().value("id").toString().isEmpty());
        // This includes the last case, where the flag was set on a linked device: the role stays
        // cashier, and the flag is gone all the same.
        EXPECT_FALSE(context().preferences().contains("tv_explicit_owner_login")) << "the flag is spent by a registration";
        EXPECT_EQ(context().preferences().getString("cached_device_role"), c.sessionRole);
        // Compares the whole list, so a second registration line would fail as well as a wrong
        // role.
        EXPECT_EQ(notice_log::withPrefix("Device session registered: "),
                  QStringList{"Device session registered: fingerprint=" + fingerprint + ", role=" + c.sessionRole});
    }
}

// The backend refusing the row: no exception, one log line, and a session the gates can answer
// from, in which a linked device's stored level is not trusted.
TEST_F(DeviceRegistrationTest, AFailedRegistrationLeavesALocalSession)
{
    struct Case {
        const char* name;
        const char* role;
        const char* level;
        int sessionLevel;
    };
    // The manager's stored 4 drops to 1 in the session, while the cashier's stored 5 stays 5.
    const Case cases[] = {{"a manager PC", "manager", "4", 1}, {"a cashier counter", "cashier", "5", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites all five secure keys, so nothing of the manager is left there for the
        // cashier's round.
        storeFollower(c.role, c.level, "Counter 2");
        auto& devices = DeviceSessionService::instance();
        notice_log::clear();
        // The business is passed in explicitly, in place of the active one, to make the backend
        // refuse the row.
        EXPECT_NO_THROW(test::run(devices.registerCurrentDevice("not-a-business-of-this-owner", uid)));
        EXPECT_EQ(notice_log::withPrefix("Error registering device session: ").size(), 1);
        EXPECT_TRUE(notice_log::withPrefix("Device session registered: ").isEmpty());
        EXPECT_EQ(devices.session().value("role").toString(), c.role);
        EXPECT_EQ(devices.session().value("permission_level").toInt(), c.sessionLevel);
        EXPECT_EQ(devices.session().value("device_name").toString(), "Counter 2");
    }
    // Counts by owner and not through row(), which looks only at the fixture's business and would
    // miss a row written under another one.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_sessions WHERE owner_user_id = '" + uid + "'"), "0");
}

} // namespace
} // namespace tv
