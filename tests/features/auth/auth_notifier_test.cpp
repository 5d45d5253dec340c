/*
 * Drives the sign-in store through its public calls and checks both the state it ends in and the
 * keys it leaves in a fake secure storage and in the preferences. Most tests seed keys first and
 * then call restore(), which starts the app again and waits for loading to end, because the
 * store's decisions depend on what was stored before that start. After a restart the store is
 * looked up through authProvider() again. Calls that answer later go through test::run, so their
 * effects can be checked on the next line.
 */
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/preferences.h"
#include "features/auth/state/auth_notifier.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

using namespace std::chrono_literals;

UserProfile ali()
{
    // The pin and cnic stay unset here, so a test that is about them has to add them itself. The
    // e-mail is the address that a PIN change code is later matched against.
    return UserProfile{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Ali Raza", .mobileNumber = "03001234567", .email = "ali@shop.pk"};
}

QString json(const UserProfile& p)
{
    // The same text serves for secure storage and for preferences, under the user_session and
    // user_profile keys alike, so the tests differ only in where they put it.
    return QString::fromUtf8(QJsonDocument(p.toJson()).toJson(QJsonDocument::Compact));
}

class AuthNotifierTest : public test::AppTest {
protected:
    // A new start of the app on the stored keys; answers once the restore has settled.
    const AuthState& restore()
    {
        // Seed the storage before this call: whatever is inserted afterwards is not part of what
        // this start restored. The provider is asked for after the restart, and callers take the
        // returned state afresh each time.
        restartApp();
        auto& auth = authProvider();
        // An ASSERT cannot be used in a function that returns a value, so a timeout is recorded as
        // a failure and the state is still handed back.
        EXPECT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        return auth.state();
    }
    // Hands out the live map and not a copy: what a test inserts is what the app reads, and what
    // the app writes shows up here.
    QHash<QString, QString>& secure() { return test::fakeSecureStorage().values; }
};

// Each row seeds one state of the storage and names the start it must lead to. Doubt about the PIN
// locks: an absent pin_enabled opens the session, but one whose read fails or hangs leaves it
// locked, even when no PIN is stored at all.
TEST_F(AuthNotifierTest, RestoreDecisions)
{
    enum Store { none, session, profileOnly, notJson };
    struct Case {
        const char* name;
        Store stored;
        const char* remember; // nullptr: absent
        const char* pinEnabled;
        const char* brokenKey; // read of this key fails
        const char* hangingKey; // read of this key never answers
        // The first flag expects a current user, the second expects isAuthenticated and
        // isPinVerified together. A session with a PIN gives true and false: Ali is known, but
        // both state flags stay off until he unlocks.
        bool restored, unlocked;
        const char* error;
    };
    const Case cases[] = {
        {"nothing stored", none, nullptr, nullptr, nullptr, nullptr, false, false, nullptr},
        {"saved session, no PIN", session, "true", nullptr, nullptr, nullptr, true, true, nullptr},
        {"saved session with a PIN stays locked", session, nullptr, "true", nullptr, nullptr, true, false, nullptr},
        {"remember me off", session, "false", nullptr, nullptr, nullptr, false, false, nullptr},
        {"only the profile key", profileOnly, nullptr, nullptr, nullptr, nullptr, true, true, nullptr},
        {"session read hangs: the profile is used", profileOnly, nullptr, "true", nullptr, "user_session", true, false, nullptr},
        {"PIN flag read fails with a PIN stored", session, nullptr, "true", "pin_enabled", nullptr, true, false, nullptr},
        {"PIN flag read hangs with a PIN stored", session, nullptr, "true", nullptr, "pin_enabled", true, false, nullptr},
        {"PIN flag read fails, no PIN anywhere", session, nullptr, nullptr, "pin_enabled", nullptr, true, false, nullptr},
        {"text that is not JSON", notJson, nullptr, nullptr, nullptr, nullptr, false, false, "Failed to read session data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so the values and both sets of misbehaving keys are emptied
        // first. Otherwise a row would inherit the previous row's PIN or broken read.
        secure().clear();
        auto& fake = test::fakeSecureStorage();
        fake.failingKeys.clear();
        fake.hangingKeys.clear();
        if (c.stored == session)
            secure().insert("user_session", json(ali()));
        // A row with a hanging key gets the profile as well. With user_session hanging and no
        // session stored, the profile is the one copy Ali can come from.
        if (c.stored == profileOnly || c.hangingKey)
            secure().insert("user_profile", json(ali()));
        if (c.stored == notJson)
            secure().insert("user_session", "{broken");
        // A null pointer leaves the key out, which differs from storing "false": without the key
        // the saved session is restored, with "false" it is not.
        if (c.remember)
            secure().insert("remember_session", c.remember);
        // The flag and a matching hash go in together. The row "no PIN anywhere" therefore has
        // neither, and its lock can come only from the failed read.
        if (c.pinEnabled) {
            secure().insert("pin_enabled", c.pinEnabled);
            secure().insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("1234"));
        }
        if (c.brokenKey)
            fake.failingKeys.insert(c.brokenKey);
        if (c.hangingKey)
            fake.hangingKeys.insert(c.hangingKey);

        // In the hanging rows the read is still unanswered when this returns, so the store has to
        // end its loading without that answer.
        const AuthState& s = restore();
        EXPECT_EQ(s.currentUser.has_value(), c.restored);
        // Reading the name through an empty optional would be undefined, so it is looked at only
        // in rows that expect a user.
        if (c.restored) {
            EXPECT_EQ(s.currentUser->fullName, "Ali Raza");
        }
        EXPECT_EQ(s.isAuthenticated, c.unlocked);
        EXPECT_EQ(s.isPinVerified, c.unlocked);
        // A missing error and an empty text compare equal here, which lets rows without an
        // expected error pass nullptr.
        EXPECT_EQ(s.errorMessage.value_or(QString()), QString::fromUtf8(c.error ? c.error : ""));
        fake.gate.release();
    }
}

// Follows one account through three stages: nobody signed in, an open session without a PIN, and a
// session locked by the PIN just set. What setupPin may do differs in each, and a refusal has to
// leave the stored hash as it was.
TEST_F(AuthNotifierTest, APinIsSetOnlyForTheSignedInAccountAfterAVerification)
{
    auto& auth = authProvider();
    // The store also restores on its first start. Waiting for that keeps the checks below from
    // reading a state that is still changing.
    ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
    EXPECT_FALSE(test::run(auth.setupPin("1234"))) << "nobody is signed in";
    EXPECT_FALSE(auth.state().isAuthenticated);
    EXPECT_EQ(auth.state().errorMessage, "Failed to save PIN");
    EXPECT_FALSE(secure().contains("user_pin_hash"));

    // An open session of an account without a PIN may set its first one.
    secure().insert("user_session", json(ali()));
    auto* user = &restore();
    ASSERT_TRUE(user->isAuthenticated);
    EXPECT_TRUE(test::run(authProvider().setupPin("1234")));
    EXPECT_EQ(secure().value("pin_enabled"), "true");
    const QString firstHash = secure().value("user_pin_hash");
    // Fatal on failure, because the later steps compare against this hash to show that a refused
    // change wrote nothing.
    ASSERT_TRUE(QuarnMtdShield::verifyPinMemoryHard("1234", firstHash));
    EXPECT_EQ(authProvider().state().currentUser->pin, firstHash) << "the verifier travels with the profile";

    // Locked after the next start: changing the PIN needs the current one or an e-mail code.
    user = &restore();
    // Setting the PIN left pin_enabled at "true", so the same stored session that opened by itself
    // one start earlier now comes up locked.
    ASSERT_FALSE(user->isPinVerified);
    EXPECT_FALSE(test::run(authProvider().setupPin("9999")));
    EXPECT_EQ(secure().value("user_pin_hash"), firstHash);

    authProvider().notePinChangeVerified("someone.else@shop.pk");
    EXPECT_FALSE(authProvider().mayChangePin()) << "a code checked for another address changes nothing";
    authProvider().notePinChangeVerified(" ALI@shop.pk ");
    EXPECT_TRUE(authProvider().mayChangePin());

    // Another start, this time opened with the current PIN. After verifyPin("1234") the change to
    // 9999 goes through with no e-mail code noted since the restart.
    restore();
    EXPECT_TRUE(test::run(authProvider().verifyPin("1234")));
    EXPECT_TRUE(authProvider().state().isPinVerified);
    EXPECT_TRUE(test::run(authProvider().setupPin("9999")));
    EXPECT_TRUE(QuarnMtdShield::verifyPinMemoryHard("9999", secure().value("user_pin_hash")));
}

// Preferences that still hold a full profile are rewritten at the next start, under both keys. The
// test searches the raw text for pieces of the two values, so they may not survive under another
// key name either.
TEST_F(AuthNotifierTest, OlderPreferenceCopiesLoseThePinAndTheCnic)
{
    UserProfile old = ali();
    old.cnic = "35202-1234567-9";
    old.pin = "9876";
    context().preferences().setValue("user_profile", json(old));
    context().preferences().setValue("user_session", json(old));
    restore();
    for (const char* key : {"user_profile", "user_session"}) {
        // If the start simply deleted the entry, the empty fallback would pass the two negative
        // checks but fail the one for the name. The copy has to be kept and only stripped.
        const QString stored = context().preferences().getString(key).value_or("");
        EXPECT_FALSE(stored.contains("35202")) << key;
        EXPECT_FALSE(stored.contains("9876")) << key;
        EXPECT_TRUE(stored.contains("Ali Raza")) << key;
    }
}

// Clearing the failure count must not pass for an unlock. With no current user, both flags have to
// stay false after the call.
TEST_F(AuthNotifierTest, ResetPinAttemptsUnlocksNobodyWithoutAUser)
{
    auto& auth = authProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
    auth.resetPinAttempts();
    EXPECT_FALSE(auth.state().isAuthenticated);
    EXPECT_FALSE(auth.state().isPinVerified);
}

TEST_F(AuthNotifierTest, WrongPinsCountAcrossRestarts)
{
    // Time is moved by advance(), so the waits of 5 and 15 seconds and the "5s remaining" text can
    // be checked exactly and without real waiting.
    test::FakeClock clock;
    UserProfile noNumber = ali();
    noNumber.mobileNumber.clear(); // no owner number: a wrong PIN cannot be a pairing code
    secure().insert("user_session", json(noNumber));
    secure().insert("pin_enabled", "true");
    secure().insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("1234"));
    restore();

    // The first two wrong PINs are only refused; the third brings the first cooldown, of 5
    // seconds.
    const QStringList expected{"Incorrect PIN. Access Denied.", "Incorrect PIN. Access Denied.",
                               "Too many failed attempts (3). Waiting 5s."};
    for (const QString& message : expected) {
        EXPECT_FALSE(test::run(authProvider().verifyPin("0000")));
        EXPECT_EQ(authProvider().state().errorMessage, message);
    }
    EXPECT_FALSE(test::run(authProvider().verifyPin("1234")));
    EXPECT_EQ(authProvider().state().errorMessage, "Security cooldown active (5s remaining).") << "refused before the PIN is looked at";

    restore();
    EXPECT_FALSE(test::run(authProvider().verifyPin("1234"))) << "a restart does not lift the cooldown";
    clock.advance(5s);
    // Waiting lifts the cooldown but keeps the count. The two tries refused during the cooldown
    // were not counted either: after three wrong PINs this one is number 4, and its wait is 15
    // seconds.
    EXPECT_FALSE(test::run(authProvider().verifyPin("0000")));
    EXPECT_EQ(authProvider().state().errorMessage, "Too many failed attempts (4). Waiting 15s.");
    clock.advance(15s);
    EXPECT_TRUE(test::run(authProvider().verifyPin("1234")));
    // Had the count gone on, this would be the fifth failure and bring a longer message. The plain
    // refusal shows that it is the first of a new count.
    EXPECT_FALSE(test::run(authProvider().verifyPin("0000")));
    EXPECT_EQ(authProvider().state().errorMessage, "Incorrect PIN. Access Denied.") << "a correct PIN starts the count again";
}

// Only the plain user_pin is stored, with no hash beside it. A match has to do both halves of the
// move: write a hash that verifies the same PIN, and remove the plain key.
TEST_F(AuthNotifierTest, ALegacyPlainPinIsStoredHashedAfterItMatches)
{
    secure().insert("user_session", json(ali()));
    secure().insert("pin_enabled", "true");
    secure().insert("user_pin", "4321");
    restore();
    EXPECT_TRUE(test::run(authProvider().verifyPin("4321")));
    EXPECT_FALSE(secure().contains("user_pin"));
    EXPECT_TRUE(QuarnMtdShield::verifyPinMemoryHard("4321", secure().value("user_pin_hash")));
}

TEST_F(AuthNotifierTest, Biometrics)
{
    secure().insert("user_session", json(ali()));
    // The flag without any hash is enough to start locked, which leaves the biometric prompt as
    // the way to open this session.
    secure().insert("pin_enabled", "true");
    restore();
    auto& auth = authProvider();
    auto& prompt = test::fakeLocalAuth();

    // One missing sensor gives two texts, depending on the call: unlocking answers in Roman Urdu
    // and switching the setting answers in English.
    EXPECT_FALSE(test::run(auth.authenticateWithBiometrics()));
    EXPECT_EQ(auth.state().errorMessage, "Is device mein biometric hardware nahi hai.");
    EXPECT_FALSE(test::run(auth.toggleBiometric()));
    EXPECT_EQ(auth.state().errorMessage, "Biometric hardware not available on this device.");

    prompt.available = true;
    prompt.failWithCode = "NotEnrolled";
    EXPECT_FALSE(test::run(auth.authenticateWithBiometrics()));
    EXPECT_EQ(auth.state().errorMessage, "Koi fingerprint register nahi hai. Phone Settings > Security mein add karein.");
    // With the sensor present, no error code and accept still false, the prompt ends in a plain
    // no. That is how the fake plays a cancelled prompt, and the session must stay locked.
    prompt.failWithCode.clear();
    EXPECT_FALSE(test::run(auth.authenticateWithBiometrics())) << "the user cancelled";
    EXPECT_FALSE(auth.state().isPinVerified);
    prompt.accept = true;
    EXPECT_TRUE(test::run(auth.authenticateWithBiometrics()));
    EXPECT_TRUE(auth.state().isPinVerified);
    // A successful unlock also stores the flag, although toggleBiometric has not succeeded so far.
    EXPECT_EQ(secure().value("biometric_enabled"), "true");

    // Without a server the profile cannot take the flag: the device keeps it, the answer is no.
    secure().remove("biometric_enabled");
    // The key was removed just before, so finding it again shows that this call wrote it and not
    // the earlier unlock.
    EXPECT_FALSE(test::run(auth.toggleBiometric()));
    EXPECT_EQ(secure().value("biometric_enabled"), "true");
    EXPECT_FALSE(auth.state().currentUser->isBiometricEnabled);
}

TEST_F(AuthNotifierTest, ForgotPinNeedsAnAddress)
{
    auto& auth = authProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
    // An address made of blanks counts as none. Loading must be off again after the refusal, or
    // the page would keep waiting.
    EXPECT_FALSE(test::run(auth.sendForgotPinOtp("   ")));
    EXPECT_EQ(auth.state().errorMessage, "Failed to send recovery OTP: Exception: Email address is required.");
    EXPECT_FALSE(auth.state().isLoading);
}

TEST_F(AuthNotifierTest, ChangesNotYetOnTheServerAreCountedBeforeSignOut)
{
    auto& auth = authProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
    // Zero before the insert makes the 1 below attributable to that single customer row.
    EXPECT_EQ(test::run(auth.unsyncedChangesBeforeSignOut()), 0);
    const QVariantMap sale{{"business_id", "b1"}, {"name", "Khalid"}, {"phone_number", "03001112223"}};
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", "c1", sale)));
    EXPECT_EQ(test::run(auth.unsyncedChangesBeforeSignOut()), 1) << "offline, the change cannot be handed over first";
}

// Seeds account keys, device keys and preferences side by side, signs out, and checks which of
// them are left. The account's session, password and PIN go, while the fingerprint and the
// language stay.
TEST_F(AuthNotifierTest, SignOutKeepsWhatBelongsToTheDevice)
{
    secure().insert("user_session", json(ali()));
    secure().insert("user_profile", json(ali()));
    secure().insert("pin_enabled", "true");
    secure().insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("1234"));
    secure().insert("auth_email", "ali@shop.pk");
    secure().insert("auth_password", "sealed");
    secure().insert("cached_businesses", "[]");
    secure().insert("device_session_fingerprint", " 4b1d7a0e-3c52-4f0b-8d9e-1a2b3c4d5e6f ");
    secure().insert("biometric_enabled", "true");
    context().preferences().setValue("user_phone", "03001234567");
    context().preferences().setValue("cached_device_role", "owner");
    context().preferences().setValue("tv_locale", "ur");
    restore();
    // The answer is ignored on purpose. A wrong PIN before the sign-out makes the store refuse
    // something first, so the checks below also cover an error text and a failure count left over
    // from it.
    test::run(authProvider().verifyPin("0000"));
    test::run(authProvider().logout());

    EXPECT_FALSE(authProvider().state().currentUser);
    // The streamed part is evaluated only when the check fails, and then the message exists, so
    // the dereference is sound.
    EXPECT_FALSE(authProvider().state().errorMessage) << authProvider().state().errorMessage->toStdString();
    QStringList keys = secure().keys();
    // A QHash gives its keys in no fixed order; sorting makes failures come out in the same order
    // on each run.
    keys.sort();
    // Names what may remain, not what must. Any other key fails the loop by name, so a new key
    // that should outlive the sign-out has to be added here.
    const QStringList kept{"device_session_fingerprint", "quarn_limiter_v1", "remember_session"};
    for (const QString& key : keys)
        EXPECT_TRUE(kept.contains(key) || key.startsWith("quarn_device_binding")) << key.toStdString();
    // It was seeded with a blank at each end and is expected back without them, so the value is
    // trimmed on the way.
    EXPECT_EQ(secure().value("device_session_fingerprint"), "4b1d7a0e-3c52-4f0b-8d9e-1a2b3c4d5e6f");
    EXPECT_EQ(secure().value("remember_session"), "false");
    EXPECT_FALSE(context().preferences().contains("user_phone"));
    EXPECT_FALSE(context().preferences().contains("cached_device_role"));
    EXPECT_EQ(context().preferences().getString("tv_locale"), "ur") << "the language stays";

    // One more start shows that nothing left in storage can bring the account back.
    restore();
    EXPECT_FALSE(authProvider().state().currentUser);
}

// The rest of the app sees a reduced user with id, name, number, e-mail and picture. It has to
// appear with the restored session and vanish at sign-out, without the test touching that provider
// itself.
TEST_F(AuthNotifierTest, TheSignedInUserFollowsTheSessionAndTheSignOut)
{
    secure().insert("user_session", json(ali().copyWith({.profilePicPath = "avatars/ali.jpg"})));
    restore();
    const SignedInUser expected{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Ali Raza", .mobileNumber = "03001234567",
                                .email = "ali@shop.pk", .profilePicPath = "avatars/ali.jpg"};
    EXPECT_EQ(signedInUserProvider().state(), expected);

    test::run(authProvider().logout());
    EXPECT_FALSE(signedInUserProvider().state()) << "signed out, nobody is published";
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// The lock screen's lookups: the count it starts from, and where an unlocked session lands.
TEST_F(AuthNotifierTest, TheLockScreenAsksTheStoreForItsCountAndItsHome)
{
    auto& auth = authProvider();
    EXPECT_EQ(test::run(auth.wrongPinAttempts()), 0);
    // Failures are recorded straight on the limiter under the store's scope, with no PIN typed.
    // The count of 2 can therefore come only from there.
    for (int i = 0; i < 2; ++i)
        test::run(QuarnDefenseController::instance().recordFailure(AuthNotifier::kPinScope));
    EXPECT_EQ(test::run(auth.wrongPinAttempts()), 2) << "the limiter's count, kept across restarts";
    restore();
    EXPECT_EQ(test::run(authProvider().wrongPinAttempts()), 2);
    test::run(QuarnDefenseController::instance().recordSuccess(AuthNotifier::kPinScope));
    EXPECT_EQ(test::run(authProvider().wrongPinAttempts()), 0) << "a right PIN starts the count again";

    using Home = AuthNotifier::Home;
    struct Case {
        const char* name;
        const char* storedRole; // nullptr: none
        bool roleUnreadable;
        const char* subDevice;
        Home home;
        bool prompts;
    };
    // The capital in "Cashier" makes no difference: that device lands on the point of sale. When
    // the same role cannot be read, the dashboard is the answer. In these rows the prompt opens by
    // itself exactly where is_sub_device is not "true".
    const Case cases[] = {
        {"the owner's PC", nullptr, false, nullptr, Home::dashboard, true},
        {"a cashier's counter", "Cashier", false, "true", Home::pos, false},
        {"a manager's counter", "manager", false, "true", Home::dashboard, false},
        {"a role that cannot be read is no cashier's", "cashier", true, nullptr, Home::dashboard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& fake = test::fakeSecureStorage();
        // The rows share the storage, so the last row's role, device flag and failing read are
        // taken out before the next one is set up.
        fake.values.remove("sub_device_role");
        fake.values.remove("is_sub_device");
        fake.failingKeys.clear();
        if (c.storedRole)
            fake.values.insert("sub_device_role", c.storedRole);
        if (c.subDevice)
            fake.values.insert("is_sub_device", c.subDevice);
        if (c.roleUnreadable)
            fake.failingKeys.insert("sub_device_role");
        restore();
        EXPECT_EQ(test::run(authProvider().homeAfterUnlock(false)), c.home);
        EXPECT_EQ(test::run(authProvider().promptsBiometricsByItself()), c.prompts);
    }
}

// Without a server the registration stops at the code; the store says why and drops nothing.
TEST_F(AuthNotifierTest, ARefusedRegistrationSaysWhyAndDropsNothing)
{
    struct Case {
        const char* name;
        UserProfile pending;
        QString error;
    };
    // Passes both form checks. The two copies below each break one field, so each of the first two
    // rows can fail for one reason only.
    const UserProfile nadia{.fullName = "Nadia Khan", .mobileNumber = "+92 3001234567", .email = "nadia@boutique.pk"};
    UserProfile noNumber = nadia;
    noNumber.mobileNumber.clear();
    UserProfile noAddress = nadia;
    noAddress.email = "  ";
    // Errors are compared by their beginning, because the text after "Failed to send OTP: "
    // depends on how the sending failed.
    const Case cases[] = {
        {"no valid address", noAddress, "Valid email address is required."},
        {"no number", noNumber, "Valid mobile number is required."},
        {"no server for the code", nadia, "Failed to send OTP: "},
    };
    const QVariantMap sale{{"business_id", "b1"}, {"name", "Khalid"}, {"phone_number", "03001112223"}};
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", "c1", sale)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback answers yes to whatever number it gets, so a refusal cannot come from it.
        const auto step = test::run(authProvider().registerOwner(c.pending, QByteArray("photo"), [](int) -> QCoro::Task<bool> { co_return true; }));
        EXPECT_EQ(step, AuthNotifier::SignupStep::refused);
        EXPECT_TRUE(authProvider().state().errorMessage.value_or("").startsWith(c.error)) << authProvider().state().errorMessage.value_or("").toStdString();
        EXPECT_FALSE(authProvider().state().isLoading);
        // The customer inserted before the loop is the one pending change. It has to survive each
        // refusal, so the count is checked in every row.
        EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 1) << "the earlier account's change stays";
    }
}

} // namespace
} // namespace tv
