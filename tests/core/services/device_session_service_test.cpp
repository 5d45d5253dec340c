// This device's identity and the session it builds for itself without the backend: the
// fingerprint kept in two places (and moved from where earlier builds kept it), and the session a
// registration gives while offline.
#include "core/services/device_session_service.h"

#include "core/app_context.h"
#include "core/services/preferences.h"

#include <QtCore/QSysInfo>
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

class DeviceFingerprintTest : public test::AppTest {
protected:
    QHash<QString, QString>& secure() { return test::fakeSecureStorage().values; }
    Preferences& prefs() { return context().preferences(); }
    QString fingerprint() { return test::run(context().service<DeviceSessionService>().getDeviceFingerprint()); }
    static constexpr const char* kA = "6f1c2a9e-0b3d-4e5f-8a7b-1c2d3e4f5a6b";
    static constexpr const char* kB = "0a1b2c3d-4e5f-4a6b-9c8d-7e6f5a4b3c2d";
};

// Whichever copy an install still holds, it keeps that one fingerprint: a new one would make it a
// new device of its business.
TEST_F(DeviceFingerprintTest, EachStartingStateKeepsItsFingerprintInBothPlaces)
{
    struct Case {
        const char* name;
        const char* secureCopy;
        const char* preference;
        const char* legacyPreference;
        const char* expected; // nullptr: a new one
    };
    const Case cases[] = {
        {"new install", nullptr, nullptr, nullptr, nullptr},
        {"secure copy only", kA, nullptr, nullptr, kA},
        {"preference only", nullptr, kA, nullptr, kA},
        {"earlier build's preference only", nullptr, nullptr, kA, kA},
        {"earlier build, both copies", kA, nullptr, kA, kA},
        {"the two copies differ: the secure one wins", kA, kB, nullptr, kA},
        {"secure copy and an old stray preference", kA, nullptr, kB, kA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        secure().clear();
        prefs().remove(DeviceSessionService::kFingerprintPreference);
        prefs().remove(DeviceSessionService::kLegacyFingerprintPreference);
        if (c.secureCopy)
            secure().insert(DeviceSessionService::kFingerprintKey, c.secureCopy);
        if (c.preference)
            prefs().setValue(DeviceSessionService::kFingerprintPreference, c.preference);
        if (c.legacyPreference)
            prefs().setValue(DeviceSessionService::kLegacyFingerprintPreference, c.legacyPreference);

        const QString got = fingerprint();
        if (c.expected)
            EXPECT_EQ(got, c.expected);
        else
            EXPECT_EQ(QUuid::fromString(got).version(), QUuid::Random) << got.toStdString();
        EXPECT_EQ(secure().value(DeviceSessionService::kFingerprintKey), got);
        EXPECT_EQ(prefs().getString(DeviceSessionService::kFingerprintPreference), got);
        EXPECT_FALSE(prefs().contains(DeviceSessionService::kLegacyFingerprintPreference)) << "read once, then gone";

        // The next start finds the same one, even with the keyring emptied.
        restartApp();
        secure().clear();
        EXPECT_EQ(fingerprint(), got);
    }
}

TEST_F(DeviceFingerprintTest, ASecondCallAnswersFromMemory)
{
    const QString first = fingerprint();
    const int reads = test::fakeSecureStorage().reads;
    secure().insert(DeviceSessionService::kFingerprintKey, kB);
    prefs().setValue(DeviceSessionService::kFingerprintPreference, kB);
    EXPECT_EQ(fingerprint(), first);
    EXPECT_EQ(test::fakeSecureStorage().reads, reads);
}

class OfflineRegistrationTest : public test::AppTest {};

// Without a backend, registration builds the session from what the device knows and keeps it in
// the role cache; a linked device stays as active as it last was.
TEST_F(OfflineRegistrationTest, TheSessionComesFromWhatTheDeviceKnows)
{
    struct Case {
        const char* name;
        QMap<QString, QString> secure;
        const char* role;
        int level;
        QString deviceName; // empty: the detected name
        bool active;
    };
    const Case cases[] = {
        {"the owner's PC", {}, "owner", 4, {}, true},
        {"a staff PC",
         {{"is_sub_device", "true"}, {"sub_device_role", "staff"}, {"sub_device_perm_level", "3"}, {"sub_device_label", "Counter 2"},
          {"sub_device_active", "true"}},
         "staff", 3, "Counter 2", true},
        {"a paused cashier",
         {{"is_sub_device", "true"}, {"sub_device_role", "cashier"}, {"sub_device_perm_level", "5"}, {"sub_device_active", "false"}},
         "cashier", 5, {}, false},
        {"a linked PC that learned no level", {{"is_sub_device", "true"}, {"sub_device_role", "cashier"}}, "cashier", 5, {}, false},
        {"a linked PC that learned nothing", {{"is_sub_device", "true"}}, "viewer", 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        test::fakeSecureStorage().values.clear();
        for (const char* key : {"cached_is_sub_device", "cached_device_role", "cached_device_perm", "cached_device_label", "cached_cashier_slot"})
            context().preferences().remove(key);
        for (auto it = c.secure.begin(); it != c.secure.end(); ++it)
            test::fakeSecureStorage().values.insert(it.key(), it.value());
        test::run(DeviceSessionService::preloadCachedRole());
        auto& devices = context().service<DeviceSessionService>();

        test::run(devices.registerCurrentDevice());
        test::settle();
        const QVariantMap& session = devices.session();
        EXPECT_EQ(session.value("role").toString(), c.role);
        EXPECT_EQ(session.value("permission_level").toInt(), c.level);
        EXPECT_EQ(session.value("device_name").toString(), c.deviceName.isEmpty() ? detectWebOrNativeDeviceName() : c.deviceName);
        EXPECT_EQ(session.value("is_active").toBool(), c.active);
        EXPECT_EQ(context().preferences().getString("cached_device_role"), c.role);
        EXPECT_EQ(context().preferences().getInt("cached_device_perm"), c.level);
    }
}

TEST(DetectedDevice, NameAndType)
{
    const QString name = detectWebOrNativeDeviceName();
    // This machine is a Linux PC, and says so with its host name.
    EXPECT_TRUE(name == "Linux PC" || name == "Linux PC (" + QSysInfo::machineHostName().trimmed() + ")") << name.toStdString();
    EXPECT_EQ(name, name.trimmed());
    EXPECT_EQ(detectWebOrNativeDeviceType(), "desktop");
}

} // namespace
} // namespace tv
