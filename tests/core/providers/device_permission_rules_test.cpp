// The rights a device's session row gives, as the screens (the permission state) and the stores
// (the device session service) read them: both must answer alike for every role and level.
#include "core/providers/device_permission_notifier.h"
#include "core/services/device_session_service.h"
#include "core/app_context.h"
#include "core/services/preferences.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

namespace tv {
namespace {

class DevicePermissionRulesTest : public test::AppTest {};

// Rights climb with the level: 2 adds, 3 edits, 4 deletes. Role and state then change the result,
// and the rows pin down which of them wins.
TEST_F(DevicePermissionRulesTest, RoleAndLevelDecideEveryRight)
{
    struct Row {
        const char* role;
        int level;
        bool active;
        bool cashier, add, edit, remove;
        const char* label;
    };
    // The role is matched whatever its case. An owner keeps every right at level 1, and even when
    // inactive at level 5, while an inactive manager loses all of them. Level 5 makes a manager a
    // cashier, but not an owner. A cashier never deletes here: at levels 1, 4 and 5 it adds and
    // edits, at level 2 it does neither. A staff level past the ladder, such as 9, still gives
    // every right, but its label falls back to "Staff", as it does for 0.
    const Row rows[] = {
        {"owner", 4, true, false, true, true, true, "Full Owner"},
        {"Owner", 1, true, false, true, true, true, "Full Owner"},
        {"owner", 5, false, false, true, true, true, "Full Owner"},
        {"cashier", 1, true, true, true, true, false, "POS Cashier"},
        {"CASHIER", 4, true, true, true, true, false, "POS Cashier"},
        {"cashier", 2, false, true, false, false, false, "POS Cashier"},
        {"manager", 5, true, true, true, true, false, "POS Cashier"},
        {"manager", 4, true, false, true, true, true, "Manager"},
        {"manager", 4, false, false, false, false, false, "Manager"},
        {"editor", 3, true, false, true, true, false, "Editor"},
        {"staff", 2, true, false, true, false, false, "View & Add"},
        {"staff", 1, true, false, false, false, false, "View Only"},
        {"staff", 0, true, false, false, false, false, "Staff"},
        {"staff", 9, true, false, true, true, true, "Staff"},
    };
    auto& service = DeviceSessionService::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.role << " level " << row.level << (row.active ? "" : " inactive"));
        service.setSession({{"role", row.role}, {"permission_level", row.level}, {"is_active", row.active}});
        EXPECT_EQ(service.isCashier(), row.cashier);
        EXPECT_EQ(service.canAdd(), row.add);
        EXPECT_EQ(service.canEdit(), row.edit);
        EXPECT_EQ(service.canDelete(), row.remove);

        // The state is filled from what the service answers, not from the row, so both sets of
        // rules work on the same role, level and activity. A right that differs then comes from
        // the rules themselves. Adding is checked on the service alone.
        DevicePermissionState state;
        state.role = service.currentRole();
        state.permissionLevel = service.currentPermissionLevel();
        state.isActive = service.isActive();
        state.isOwner = service.isOwner();
        EXPECT_EQ(state.isCashier(), row.cashier);
        EXPECT_EQ(state.canEdit(), row.edit);
        EXPECT_EQ(state.canDelete(), row.remove);
        EXPECT_EQ(state.permissionLabel(), QString::fromLatin1(row.label));
    }
}

TEST_F(DevicePermissionRulesTest, ASessionRowWithoutARoleIsTheOwners)
{
    auto& service = DeviceSessionService::instance();
    // An empty row falls back to the owner at level 4, and a state nobody has filled starts out
    // the same way. This holds for a session row that lacks a role; a linked device with an empty
    // cache gets no rights, as the next test shows.
    service.setSession({});
    EXPECT_TRUE(service.isOwner());
    EXPECT_EQ(service.currentPermissionLevel(), 4);
    EXPECT_TRUE(service.canDelete());
    const DevicePermissionState fresh;
    EXPECT_EQ(fresh.permissionLabel(), "Full Owner");
    EXPECT_FALSE(fresh.isCashier());
}

// A linked counter's rights come from its secure role cache; when that says nothing, it gets
// none, and a paused one stays paused offline.
TEST_F(DevicePermissionRulesTest, ALinkedDeviceFailsClosed)
{
    struct Row {
        const char* name;
        QMap<QString, QString> secure;
        QMap<QString, QVariant> preferences;
        bool owner, add, edit, remove;
    };
    // Either store can mark the device as linked, and the mark alone gives no rights. Where both
    // speak, the secure cache wins: the viewer at level 1 stays a viewer although the preferences
    // claim an owner at level 4. A linked device whose cache says "owner" gets the rights of its
    // level but is still not the owner. Only when neither store says anything is the PC taken for
    // the owner's own.
    const Row rows[] = {
        {"linked, nothing cached", {{"is_sub_device", "true"}}, {}, false, false, false, false},
        {"linked by its preferences only", {}, {{"cached_is_sub_device", true}}, false, false, false, false},
        {"the preferences claim the owner, the secure cache a viewer",
         {{"is_sub_device", "true"}, {"sub_device_role", "viewer"}, {"sub_device_perm_level", "1"}, {"sub_device_active", "true"}},
         {{"cached_is_sub_device", false}, {"cached_device_role", "owner"}, {"cached_device_perm", 4}},
         false, false, false, false},
        {"a row of its own claiming the owner", {{"is_sub_device", "true"}, {"sub_device_role", "owner"}, {"sub_device_perm_level", "4"}, {"sub_device_active", "true"}},
         {}, false, true, true, true},
        {"a cashier last known paused", {{"is_sub_device", "true"}, {"sub_device_role", "cashier"}, {"sub_device_perm_level", "5"}, {"sub_device_active", "false"}},
         {}, false, false, false, false},
        {"a cashier last known active", {{"is_sub_device", "true"}, {"sub_device_role", "cashier"}, {"sub_device_perm_level", "5"}, {"sub_device_active", "true"}},
         {}, false, true, true, false},
        {"the owner's own PC with nothing cached", {}, {}, true, true, true, true},
    };
    auto& service = DeviceSessionService::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has to start with nothing from the row before. Without this the owner's role
        // and level that the third row puts in the preferences would still be there for the last
        // one, which is meant to find nothing cached.
        service.clearCache(true);
        test::fakeSecureStorage().values.clear();
        for (auto it = row.secure.begin(); it != row.secure.end(); ++it)
            test::fakeSecureStorage().values.insert(it.key(), it.value());
        for (const char* key : {"cached_is_sub_device", "cached_device_role", "cached_device_perm"})
            context().preferences().remove(QLatin1String(key));
        for (auto it = row.preferences.begin(); it != row.preferences.end(); ++it)
            context().preferences().setValue(it.key(), it.value());
        // The preload turns the two stores into the service's answers, so it has to run after both
        // are filled and before any right is asked.
        test::run(DeviceSessionService::preloadCachedRole());
        EXPECT_EQ(service.isOwner(), row.owner);
        EXPECT_EQ(service.canAdd(), row.add);
        EXPECT_EQ(service.canEdit(), row.edit);
        EXPECT_EQ(service.canDelete(), row.remove);
    }
    service.clearCache(true);
}

TEST_F(DevicePermissionRulesTest, PairingQrCodesRoundTripAndBadOnesAreRefused)
{
    // Building cleans what was typed: "+92 300-1234567" keeps only its digits, 923001234567, and
    // the PIN loses the spaces around it. An empty role or business name is left out of the code
    // altogether, as the second call shows.
    const QString built = DeviceSessionService::buildPairingQrData("+92 300-1234567", " 4821 ", "cashier", "Ali Traders");
    EXPECT_EQ(built, R"({"app":"talvoro","type":"pair","mobile":"923001234567","pin":"4821","role":"cashier","biz":"Ali Traders"})");
    EXPECT_EQ(DeviceSessionService::buildPairingQrData("03001234567", "4821", ""), R"({"app":"talvoro","type":"pair","mobile":"03001234567","pin":"4821"})");

    struct Row {
        const char* text;
        const char* mobile; // nullptr: no pairing code
        const char* pin;
        const char* serverUrl = "";
        const char* serverKey = "";
        const char* serverCertificate = "";
    };
    const QString withServer = DeviceSessionService::buildPairingQrData("03001234567", "4821", "cashier", "Ali Traders", "https://192.168.1.10:54321", "pk-shop");
    EXPECT_EQ(withServer, R"({"app":"talvoro","type":"pair","mobile":"03001234567","pin":"4821","role":"cashier","biz":"Ali Traders",)"
                          R"("url":"https://192.168.1.10:54321","key":"pk-shop"})");
    // A server on the shop's network that made its own certificate: the code carries its fingerprint.
    const QString fp = QString(64, u'a').replace(0, 4, "09fc");
    // The fingerprint is written in one form, 64 lowercase hex digits without separators: "09FC:"
    // and sixty "A" become "09fc" and sixty "a", which equals fp.
    const QString withCertificate = DeviceSessionService::buildPairingQrData("03001234567", "4821", "cashier", {}, "https://192.168.1.10:54321",
                                                                             "pk-shop", "09FC:" + QString(60, u'A'));
    EXPECT_EQ(withCertificate, R"({"app":"talvoro","type":"pair","mobile":"03001234567","pin":"4821","role":"cashier",)"
                               R"("url":"https://192.168.1.10:54321","key":"pk-shop","fp":")" + fp + R"("})");
    EXPECT_EQ(DeviceSessionService::buildPairingQrData("03001234567", "4821", "cashier", {}, {}, {}, fp),
              R"({"app":"talvoro","type":"pair","mobile":"03001234567","pin":"4821","role":"cashier"})")
        << "no certificate without a server";
    // The rows hold bare pointers into these arrays, so each array needs a name that lives as long
    // as the loop. A temporary would be gone before its row is read.
    const QByteArray withCertificateText = withCertificate.toUtf8();
    const QByteArray fpText = fp.toUtf8();
    const QByteArray spacedFp = (R"({"mobile":"03001234567","pin":"4821","url":"https://192.168.1.10:54321","key":"pk","fp":"09FC )" + QString(60, u'a')
                                 + R"("})").toUtf8();
    const QByteArray withServerText = withServer.toUtf8();
    const QByteArray builtText = built.toUtf8();
    // A code is read whole or refused whole. A server needs a key and an https address without
    // path or query; plain http passes only for 127.0.0.1. A fingerprint that is too short or not
    // text refuses the code rather than being dropped, while spaces and capitals in it are evened
    // out. The PIN is exactly four ASCII digits, so 482, 48211 and ٤٨٢١ all fail. Outside JSON, a
    // link's query, "mobile|pin" and "mobile:pin" are read too, and the mobile keeps its inner
    // spaces and plus sign.
    const Row rows[] = {
        {builtText.constData(), "923001234567", "4821"},
        {withServerText.constData(), "03001234567", "4821", "https://192.168.1.10:54321", "pk-shop"},
        {withCertificateText.constData(), "03001234567", "4821", "https://192.168.1.10:54321", "pk-shop", fpText.constData()},
        {spacedFp.constData(), "03001234567", "4821", "https://192.168.1.10:54321", "pk", fpText.constData()},
        {R"({"mobile":"03001234567","pin":"4821","url":"https://192.168.1.10:54321","key":"pk","fp":"09fcaaaa"})", nullptr, nullptr},
        {R"({"mobile":"03001234567","pin":"4821","url":"https://192.168.1.10:54321","key":"pk","fp":42})", nullptr, nullptr},
        {R"({"mobile":"03001234567","pin":"4821","url":"http://127.0.0.1:54321","key":"pk"})", "03001234567", "4821", "http://127.0.0.1:54321", "pk"},
        {R"({"mobile":"03001234567","pin":"4821","url":"http://192.168.1.10:54321","key":"pk"})", nullptr, nullptr},
        {R"({"mobile":"03001234567","pin":"4821","url":"https://192.168.1.10:54321"})", nullptr, nullptr},
        {R"({"mobile":"03001234567","pin":"4821","url":"ftp://192.168.1.10","key":"pk"})", nullptr, nullptr},
        {R"({"mobile":"03001234567","pin":"4821","url":"https://192.168.1.10:54321/rest?x=1","key":"pk"})", nullptr, nullptr},
        {"https://pair.example/link?mobile=03001234567&pin=4821", "03001234567", "4821"},
        {"  03001234567|4821  ", "03001234567", "4821"},
        {"+92 300 1234567:4821", "+92 300 1234567", "4821"},
        {"0300|4821", nullptr, nullptr},
        {R"({"mobile":"03001234567","pin":"482"})", nullptr, nullptr},
        {R"({"mobile":"03001234567","pin":"48a1"})", nullptr, nullptr},
        {R"({"mobile":"03001234567")", nullptr, nullptr},
        {"https://pair.example/link?mobile=03001234567&pin=48211", nullptr, nullptr},
        {"03001234567|٤٨٢١", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"hello", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto read = DeviceSessionService::parsePairingQrData(QString::fromUtf8(row.text));
        // The assertion ends the test on a mismatch, so the optional is not read while empty and a
        // null mobile is not compared.
        ASSERT_EQ(read.has_value(), row.mobile != nullptr);
        if (!read)
            continue;
        EXPECT_EQ(read->ownerMobile, QString::fromUtf8(row.mobile));
        EXPECT_EQ(read->pin, QString::fromUtf8(row.pin));
        EXPECT_EQ(read->serverUrl, QString::fromUtf8(row.serverUrl));
        EXPECT_EQ(read->serverKey, QString::fromUtf8(row.serverKey));
        EXPECT_EQ(read->serverCertificate, QString::fromUtf8(row.serverCertificate));
    }
}

TEST_F(DevicePermissionRulesTest, ListsHidePairingRowsRemovedRowsAndRepeatedFingerprints)
{
    // The newest row comes first, and the first row of a fingerprint is the one kept: "a" hides
    // "c". "b" goes for its PIN: prefix and "d" because its id is passed as removed. An empty
    // fingerprint identifies no device, so "e" and "f" do not count as repeats of each other.
    const QList<QVariantMap> rows{
        {{"id", "a"}, {"device_fingerprint", "fp-1"}, {"device_name", "Counter 1 (newest)"}},
        {{"id", "b"}, {"device_fingerprint", "PIN:9f0c"}},
        {{"id", "c"}, {"device_fingerprint", "fp-1"}, {"device_name", "Counter 1 (older)"}},
        {{"id", "d"}, {"device_fingerprint", "fp-2"}},
        {{"id", "e"}, {"device_fingerprint", ""}},
        {{"id", "f"}, {"device_fingerprint", ""}},
    };
    QStringList kept;
    for (const QVariantMap& row : filterActiveHistorySessions(rows, {"d"}))
        kept << row.value("id").toString();
    EXPECT_EQ(kept, (QStringList{"a", "e", "f"}));
}

TEST_F(DevicePermissionRulesTest, OnlyTheOwnersOwnDeviceAdministers)
{
    auto& service = DeviceSessionService::instance();
    service.clearCache(true);
    // The device is linked as a manager at level 4, the level that otherwise reaches deleting.
    // Administering other devices asks for more than a level, so each call is refused in its own
    // return type: false, a count of 0, or an empty optional.
    test::fakeSecureStorage().values.insert("is_sub_device", "true");
    test::fakeSecureStorage().values.insert("sub_device_role", "manager");
    test::fakeSecureStorage().values.insert("sub_device_perm_level", "4");
    test::run(DeviceSessionService::preloadCachedRole());
    EXPECT_FALSE(test::run(service.revokeDevice("some-row")));
    EXPECT_FALSE(test::run(service.updateDevicePermission("some-row", 4, "manager")));
    EXPECT_FALSE(test::run(service.setDeviceAutoSync("some-row", false)));
    EXPECT_EQ(test::run(service.cleanStaleSessions()), 0);
    EXPECT_FALSE(test::run(service.generate4DigitDevicePin("Counter", 2, "staff")).has_value()) << "a refusal is no PIN";
    // Both the session and the secure values are cleared, since a later preload would otherwise
    // make this a linked device again.
    service.clearCache(true);
    test::fakeSecureStorage().values.clear();
}

} // namespace
} // namespace tv
