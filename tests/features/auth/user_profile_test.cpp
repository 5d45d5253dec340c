// The profile's JSON in both key styles, what reaches the preferences, and the sign-in state's copy rule.
#include "features/auth/models/user_profile.h"
#include "features/auth/state/auth_state.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Text that does not parse gives an empty object and no error, so a slip in a test's JSON would
// look like missing keys.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// No field keeps its default, so one that is lost in writing, reading or copying shows up in the
// comparison.
UserProfile fullProfile()
{
    return {.id = "u1", .fullName = "Ali Raza", .mobileNumber = "03001234567", .cnic = "35202-1234567-1",
            .address = "Anarkali, Lahore", .email = "ali@shop.pk", .profilePicPath = "https://cdn/p/u1.png",
            .pin = "tv_mh1$00$11", .isBiometricEnabled = true, .isRemembered = true, .deviceFingerprint = "fp-1",
            .referralCode = "ALI10", .referredBy = "KHALID5", .isBlocked = true};
}

// Each row reads one JSON object and compares the whole profile, so a field the row does not
// mention must keep its default.
TEST(UserProfileTest, ReadsEitherKeyStyle)
{
    struct Case {
        const char* name;
        const char* json;
        UserProfile expected;
    };
    // For a field with two spellings the camelCase key is tried first, and the snake_case one
    // counts only when the first is missing or null. An empty text is a value and stops the
    // search: "" beats "Khalid". The profiles row sets is_biometric_enabled to true, yet the
    // expected profile leaves the flag off.
    const Case cases[] = {
        {"empty map gives the defaults", "{}", {}},
        {"nulls count as missing", R"({"id":null,"fullName":null,"pin":null,"isBlocked":null})", {}},
        {"camelCase keys",
         R"({"id":"u1","fullName":"Ali","mobileNumber":"0300","cnic":"352","address":"Lahore","email":"a@b.pk",
             "profilePicPath":"p.png","pin":"1234","isBiometricEnabled":true,"isRemembered":true,
             "deviceFingerprint":"fp","referralCode":"R1","referredBy":"R0","isBlocked":true})",
         {.id = "u1", .fullName = "Ali", .mobileNumber = "0300", .cnic = "352", .address = "Lahore", .email = "a@b.pk",
          .profilePicPath = "p.png", .pin = "1234", .isBiometricEnabled = true, .isRemembered = true,
          .deviceFingerprint = "fp", .referralCode = "R1", .referredBy = "R0", .isBlocked = true}},
        {"a profiles row: biometrics stay off, blocked is read",
         R"({"id":"u1","full_name":"Ali","mobile_number":"0300","profile_pic_url":"p.png","device_fingerprint":"fp",
             "referral_code":"R1","referred_by":"R0","is_blocked":true,"is_biometric_enabled":true})",
         {.id = "u1", .fullName = "Ali", .mobileNumber = "0300", .profilePicPath = "p.png", .deviceFingerprint = "fp",
          .referralCode = "R1", .referredBy = "R0", .isBlocked = true}},
        {"camelCase wins over snake_case", R"({"fullName":"Ali","full_name":"Khalid"})", {.fullName = "Ali"}},
        {"a null camelCase value falls back", R"({"fullName":null,"full_name":"Khalid"})", {.fullName = "Khalid"}},
        {"empty text is a value, not a gap", R"({"fullName":"","full_name":"Khalid","id":""})", {.id = "", .fullName = ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto read = UserProfile::fromJson(parse(c.json), &error);
        // Fatal, because the next line dereferences the result; the reader's own error text is
        // printed with the failure.
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(*read, c.expected);
    }
}

// Nothing is converted: a number is not taken for text, nor "true" or 1 for a flag. One bad value
// rejects the whole profile, good fields included.
TEST(UserProfileTest, AValueOfTheWrongKindFailsTheWholeRead)
{
    struct Case {
        const char* json;
        const char* badKey;
    };
    const Case cases[] = {
        {R"({"fullName":"Ali","mobileNumber":3001234567})", "mobileNumber"},
        {R"({"id":42})", "id"},
        {R"({"isBlocked":"true"})", "isBlocked"},
        {R"({"is_blocked":1})", "is_blocked"},
        {R"({"fullName":["Ali"]})", "fullName"},
        {R"({"fullName":5,"full_name":"Ali"})", "fullName"}, // a bad first key does not fall through
        {R"({"fullName":null,"full_name":{"first":"Ali"}})", "full_name"},
        {R"({"pin":1234})", "pin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QString error;
        EXPECT_FALSE(UserProfile::fromJson(parse(c.json), &error));
        // The error has to name the key that held the bad value. With fullName null and an object
        // under full_name, that is full_name.
        EXPECT_TRUE(error.contains(QLatin1String(c.badKey))) << error.toStdString();
    }
    EXPECT_FALSE(UserProfile::fromJson(parse(R"({"id":42})"))) << "no error text asked for";
}

// Writes and reads back both a full profile and an untouched one, so neither set values nor
// defaults may change on the way.
TEST(UserProfileTest, WritingKeepsEveryKeyAndReadsBack)
{
    for (const UserProfile& p : {fullProfile(), UserProfile{}}) {
        const QJsonObject json = p.toJson();
        // The profile's 14 fields give 14 keys, and isBlocked is written a second time as
        // is_blocked. A new field changes this number.
        EXPECT_EQ(json.size(), 15);
        EXPECT_EQ(json.value("is_blocked"), json.value("isBlocked"));
        EXPECT_EQ(UserProfile::fromJson(json), p);
    }
    const QJsonObject empty = UserProfile{}.toJson();
    // Unset optional fields are written as null and not left out, and the reader treats null as
    // missing, so they come back unset.
    for (const char* absent : {"id", "profilePicPath", "pin", "deviceFingerprint", "referralCode", "referredBy"})
        EXPECT_TRUE(empty.value(absent).isNull()) << absent;
}

TEST(UserProfileTest, ThePreferencesNeverSeeThePinOrTheCnic)
{
    const UserProfile p = fullProfile();
    QJsonObject expected = p.toJson();
    expected.remove("pin");
    expected.remove("cnic");
    // Compared with the full JSON minus two keys, so the preferences copy must drop the PIN and
    // CNIC and nothing else.
    EXPECT_EQ(p.toPreferencesJson(), expected);
    const auto back = UserProfile::fromJson(p.toPreferencesJson());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->pin);
    EXPECT_TRUE(back->cnic.isEmpty());
    // Putting the two values back gives the original profile, which shows that everything else
    // survived the trip.
    EXPECT_EQ(back->copyWith({.cnic = p.cnic, .pin = p.pin}), p);
}

// Splits the PIN from stored JSON. A hardened value such as "tv_mh1$ab$cd" is handed back as the
// verifier and a plain "1234" as the plain PIN, so at most one of the two is set in a row.
TEST(UserProfileTest, StoredPinsAreTakenOutOfThePreferences)
{
    struct Case {
        const char* name;
        const char* stored;
        // Tells whether the key was there, not whether it held something usable: null, "" and the
        // number 1234 all give true with both PIN values empty.
        bool hadPin;
        std::optional<QString> plainPin;
        std::optional<QString> verifier;
    };
    const Case cases[] = {
        {"legacy plain PIN", R"({"id":"u1","mobileNumber":"0300","pin":"1234"})", true, "1234", {}},
        {"hardened verifier in a profiles row", R"({"id":"u1","mobile_number":"0300","pin":"tv_mh1$ab$cd"})", true, {}, "tv_mh1$ab$cd"},
        {"no PIN at all", R"({"id":"u1","mobile_number":"0300"})", false, {}, {}},
        {"null PIN", R"({"id":"u1","mobile_number":"0300","pin":null})", true, {}, {}},
        {"empty PIN", R"({"id":"u1","mobile_number":"0300","pin":""})", true, {}, {}},
        {"numeric PIN is dropped, not guessed at", R"({"id":"u1","mobile_number":"0300","pin":1234})", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cleaned = UserProfile::withoutPin(parse(c.stored));
        EXPECT_EQ(cleaned.hadPin, c.hadPin);
        EXPECT_EQ(cleaned.plainPin, c.plainPin);
        EXPECT_EQ(cleaned.verifier, c.verifier);
        // The expected rest is built from the stored text itself, so keys in either style have to
        // come through under the name they had.
        QJsonObject rest = parse(c.stored);
        rest.remove("pin");
        EXPECT_EQ(cleaned.json, rest) << "every other key stays as it was stored";
    }
}

TEST(UserProfileTest, CopyWithChangesOnlyWhatItNames)
{
    const UserProfile p = fullProfile();
    EXPECT_EQ(p.copyWith({}), p);
    // An empty optional means "not named", the same as leaving the field out. A copy can replace a
    // PIN but not clear it this way.
    EXPECT_EQ(p.copyWith({.pin = std::nullopt}).pin, p.pin);

    // Two flags go from true to false here: false is a value that was named, and it must not be
    // mistaken for a field left out.
    const UserProfile changed = p.copyWith({.id = "u2", .fullName = "Khalid", .cnic = "1", .address = "Karachi",
                                            .email = "k@shop.pk", .profilePicPath = "k.png", .pin = "9999",
                                            .isBiometricEnabled = false, .isBlocked = false});
    UserProfile expected = p;
    expected.id = "u2";
    expected.fullName = "Khalid";
    expected.cnic = "1";
    expected.address = "Karachi";
    expected.email = "k@shop.pk";
    expected.profilePicPath = "k.png";
    expected.pin = "9999";
    expected.isBiometricEnabled = false;
    expected.isBlocked = false;
    EXPECT_EQ(changed, expected) << "mobile number, remember-me, fingerprint and referral codes carry over";
}

// An error belongs to the step that caused it, so a copy that does not name one clears it. The
// other fields carry over when they are not named.
TEST(AuthStateTest, EveryCopyDropsTheLastErrorUnlessItNamesOne)
{
    const UserProfile ali{.id = "u1", .fullName = "Ali"};
    const AuthState failed = AuthState{}.copyWith({.isAuthenticated = true, .currentUser = ali, .isDeviceVerified = true,
                                                   .errorMessage = "Invalid credentials."});
    ASSERT_EQ(failed.errorMessage, "Invalid credentials.");

    const AuthState loading = failed.copyWith({.isLoading = true});
    EXPECT_FALSE(loading.errorMessage);
    EXPECT_TRUE(loading.isLoading);
    // Starts from the failed state and changes just the error and the loading flag, so any other
    // difference in the copy fails the comparison.
    AuthState expected = failed;
    expected.errorMessage.reset();
    expected.isLoading = true;
    EXPECT_EQ(loading, expected) << "everything else is kept";

    const AuthState pending = loading.copyWith({.pendingProfile = UserProfile{.fullName = "Khalid"}, .isLoading = false});
    EXPECT_EQ(pending.currentUser, ali);
    EXPECT_EQ(pending.pendingProfile->fullName, "Khalid");
    // Even a copy that names nothing keeps the pending profile, although the same copy would drop
    // an error.
    EXPECT_EQ(pending.copyWith({}).pendingProfile, pending.pendingProfile) << "users are never cleared by a copy";
}

} // namespace
} // namespace tv
