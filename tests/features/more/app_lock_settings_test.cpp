// The app lock as the settings change it: taking a lock off or swapping it asks for the current
// PIN first, a lock needs a PIN to open with, the fingerprint needs a reader, and the two
// flags are written only when the change happened.
#include "core/security/quarn_mtd_shield.h"
#include "features/auth/state/auth_notifier.h"
#include "features/more/state/app_lock_settings.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

using Kind = AppLockKind;
using Outcome = AppLockSettings::Outcome;

// Names a kind for the trace of a failing row; whatever is neither none nor pin reads as
// "fingerprint".
const char* kindName(Kind k)
{
    return k == Kind::none ? "none" : k == Kind::pin ? "pin" : "fingerprint";
}

class AppLockSettingsTest : public test::AppTest {
protected:
    // A reference to the fake storage's own map, so what a test inserts is what the app reads
    // next, and what the app writes is seen here.
    QHash<QString, QString>& secure() { return test::fakeSecureStorage().values; }
    // Signs in by storing a session and restarting the app, which then picks it up as it would at
    // a start. The user is checked only after loading has ended. A failed ASSERT leaves this
    // helper, not the test that called it.
    void signIn()
    {
        const UserProfile sana{.id = "5c8e1f20-3a4b-4c6d-8e9f-0a1b2c3d4e5f", .fullName = "Sana Iqbal", .email = "sana@kiryana.pk"};
        secure().insert("user_session", QString::fromUtf8(QJsonDocument(sana.toJson()).toJson(QJsonDocument::Compact)));
        restartApp();
        ASSERT_TRUE(test::waitUntil([] { return !authProvider().state().isLoading; }));
        ASSERT_TRUE(authProvider().state().currentUser);
    }
    // Gives pin_enabled first and biometric_enabled second. The fingerprint needs both,
    // "true/true", because it stands on top of a PIN lock.
    static QString flagsOf(Kind k)
    {
        return k == Kind::none ? "false/false" : k == Kind::pin ? "true/false" : "true/true";
    }
    // Joined in the order flagsOf uses, so the two can be compared as text. A key that is not
    // stored reads as empty, which gives "/" when both are missing.
    QString flags() { return secure().value("pin_enabled") + '/' + secure().value("biometric_enabled"); }
};

// Sets up the storage, the reader and the PIN prompt for each row, makes the choice, then checks
// the outcome, the number of prompts, the flags and the lock read back.
TEST_F(AppLockSettingsTest, EachChoiceWritesTheFlagsOnlyWhenTheChangeHappened)
{
    // How the person answers the prompt; notAsked also states that no prompt may appear at all.
    enum class Answer { notAsked, right, wrong, cancelled };
    struct Row {
        Kind current;
        Kind chosen;
        bool pinSet;
        bool reader; // a fingerprint reader on this PC
        Answer answer;
        Outcome outcome;
    };
    const Row rows[] = {
        {Kind::none, Kind::pin, true, false, Answer::notAsked, Outcome::changed},
        {Kind::none, Kind::pin, false, false, Answer::notAsked, Outcome::needsPinSetup},
        {Kind::none, Kind::fingerprint, true, false, Answer::notAsked, Outcome::notAvailable},
        {Kind::none, Kind::fingerprint, true, true, Answer::notAsked, Outcome::changed},
        {Kind::none, Kind::fingerprint, false, true, Answer::notAsked, Outcome::needsPinSetup},
        {Kind::pin, Kind::none, true, false, Answer::right, Outcome::changed},
        {Kind::pin, Kind::none, true, false, Answer::wrong, Outcome::wrongPin},
        {Kind::pin, Kind::none, true, false, Answer::cancelled, Outcome::cancelled},
        {Kind::pin, Kind::fingerprint, true, true, Answer::wrong, Outcome::wrongPin},
        {Kind::pin, Kind::fingerprint, true, true, Answer::right, Outcome::changed},
        {Kind::fingerprint, Kind::pin, true, true, Answer::right, Outcome::changed},
        {Kind::fingerprint, Kind::none, true, true, Answer::cancelled, Outcome::cancelled},
        {Kind::pin, Kind::pin, true, false, Answer::notAsked, Outcome::kept},
        // A flag left on with no PIN behind it: there is no PIN to ask for.
        {Kind::pin, Kind::none, false, false, Answer::notAsked, Outcome::changed},
    };
    // Once is enough: each row below writes the flags, the PIN and the reader it needs.
    signIn();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(kindName(row.current)) + " -> " + kindName(row.chosen) + (row.pinSet ? ", PIN set" : ", no PIN")
                     + (row.reader ? ", reader" : ""));
        const QStringList parts = flagsOf(row.current).split('/');
        secure().insert("pin_enabled", parts[0]);
        secure().insert("biometric_enabled", parts[1]);
        // Both PIN keys are set or removed in each row, so a PIN stored for an earlier row cannot
        // answer for one marked as having none.
        secure().remove("user_pin");
        if (row.pinSet)
            secure().insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("1234"));
        else
            secure().remove("user_pin_hash");
        test::fakeLocalAuth().available = row.reader;
        int asked = 0;
        // For notAsked it answers as a cancelled prompt would, so an unexpected call still ends,
        // and the counter gives it away. It captures the row and the counter by reference, which
        // holds because run finishes within the same turn of the loop.
        AppLockSettings::AskPin ask = [&]() -> QCoro::Task<std::optional<QString>> {
            ++asked;
            if (row.answer == Answer::cancelled || row.answer == Answer::notAsked)
                co_return std::nullopt;
            co_return row.answer == Answer::right ? QStringLiteral("1234") : QStringLiteral("0000");
        };
        // Compared as numbers, so a failure prints two readable values.
        EXPECT_EQ(int(test::run(AppLockSettings::choose(row.current, row.chosen, ask))), int(row.outcome));
        EXPECT_EQ(asked, row.answer == Answer::notAsked ? 0 : 1) << "the current PIN is asked only when a lock is left";
        // Only the outcome changed moves the flags. From pin to none, the right PIN gives
        // "false/false", while a wrong or cancelled one leaves "true/false".
        EXPECT_EQ(flags(), flagsOf(row.outcome == Outcome::changed ? row.chosen : row.current));
        EXPECT_EQ(test::run(AppLockSettings::readLock()), row.outcome == Outcome::changed ? row.chosen : row.current);
    }
}

// First the plain mapping of two flag texts to a lock, then a storage that fails while a lock is
// being turned on.
TEST_F(AppLockSettingsTest, TheLockReadsFromBothFlagsAndAFailedWriteChangesNothing)
{
    EXPECT_EQ(AppLockSettings::fromFlags("true", "true"), Kind::fingerprint);
    EXPECT_EQ(AppLockSettings::fromFlags("true", "false"), Kind::pin);
    EXPECT_EQ(AppLockSettings::fromFlags("", "true"), Kind::none) << "the fingerprint flag alone is no lock";
    EXPECT_EQ(AppLockSettings::fromFlags("false", ""), Kind::none);

    signIn();
    secure().insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("1234"));
    secure().insert("pin_enabled", "false");
    secure().insert("biometric_enabled", "false");
    // A failing key can be neither written nor read: the choice ends in notSaved, and readLock has
    // no answer until the failure is lifted.
    test::fakeSecureStorage().failingKeys.insert("pin_enabled");
    // The prompt is left empty because no lock is being left, so no PIN is asked for.
    EXPECT_EQ(test::run(AppLockSettings::choose(Kind::none, Kind::pin, {})), Outcome::notSaved);
    EXPECT_FALSE(test::run(AppLockSettings::readLock())) << "an unreadable flag is no answer, not \"None\"";
    test::fakeSecureStorage().failingKeys.clear();
    EXPECT_EQ(test::run(AppLockSettings::readLock()), Kind::none) << "nothing was turned on";
}

} // namespace
} // namespace tv
