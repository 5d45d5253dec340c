/*
 * Runs the splash decision on a fake clock and checks which route reaches the navigator's
 * callback. A test sets the sign-in state, preferences and fake secure storage it needs, calls
 * start(), then moves the clock so that pauses, reads and time limits run out. The callback
 * appends to targets: an empty list means the navigator is still waiting, and a second entry would
 * mean it navigated twice. The clock is made before the navigator and destroyed after it.
 */
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "features/auth/state/auth_notifier.h"
#include "features/onboarding/state/onboarding_seen.h"
#include "features/splash/state/splash_navigator.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

class SplashTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        clock = std::make_unique<test::FakeClock>();
    }
    // The navigator goes first, while the clock and the application it works with still exist.
    void TearDown() override
    {
        navigator.reset();
        clock.reset();
        AppTest::TearDown();
    }

    void signedIn(bool pinVerified)
    {
        AuthState s;
        s.currentUser = UserProfile{.id = "u1", .fullName = "Ali", .mobileNumber = "03001234567", .email = "ali@shop.pk"};
        s.isAuthenticated = true;
        s.isPinVerified = pinVerified;
        authProvider().setState(s);
    }

    void start()
    {
        navigator = std::make_unique<SplashNavigator>([this](const QString& l) { targets << l; });
        navigator->start();
    }

    std::unique_ptr<test::FakeClock> clock;
    std::unique_ptr<SplashNavigator> navigator;
    QStringList targets;
};

// The first pause is 80 ms: nothing at 79, the route at 80.
TEST_F(SplashTest, NoSessionGoesToLoginAfterTheFirstPause)
{
    start();
    clock->advance(79ms);
    EXPECT_TRUE(targets.isEmpty());
    clock->advance(1ms);
    EXPECT_EQ(targets, QStringList{"/login"});
    clock->advance(2s);
    EXPECT_EQ(targets.size(), 1) << "the watchdog does nothing after a navigation";
}

// Only the missing key sets this start apart from the one above, which ends at the login page.
TEST_F(SplashTest, AFirstStartWithNobodySignedInShowsTheIntroduction)
{
    Preferences::instance().remove(kOnboardingSeenKey);
    start();
    clock->advance(80ms);
    EXPECT_EQ(targets, QStringList{"/onboarding"});
}

// One row of the decision table; a null role, like a null pinEnabled, is left out of its store.
struct Case {
    bool pinVerified;
    const char* pinEnabled; // nullptr: not stored
    const char* subRole;
    const char* cachedRole;
    const char* expected;
};

// A stored "true" asks for the PIN even in a verified session, and "false" skips it even in an
// unverified one. With nothing stored, pinVerified decides. Past the PIN, a cashier by either role
// goes to "/pos", whatever the case of the letters, and others go to the dashboard.
TEST_F(SplashTest, DecisionTable)
{
    const Case cases[] = {
        {true, nullptr, nullptr, nullptr, "/dashboard"},
        {true, nullptr, nullptr, "cashier", "/pos"},
        {false, "true", nullptr, nullptr, "/pin-unlock"},
        {true, "true", nullptr, nullptr, "/pin-unlock"},
        {false, "false", nullptr, nullptr, "/dashboard"},
        {false, "false", nullptr, "cashier", "/pos"},
        {false, nullptr, nullptr, nullptr, "/pin-unlock"},
        {true, nullptr, "Cashier", nullptr, "/pos"},
        {true, "false", "viewer", nullptr, "/dashboard"},
    };
    for (const Case& c : cases) {
        restartApp();
        targets.clear();
        test::fakeSecureStorage().values.clear();
        context().preferences().remove("cached_device_role");
        if (c.pinEnabled)
            test::fakeSecureStorage().values.insert("pin_enabled", c.pinEnabled);
        if (c.subRole)
            test::fakeSecureStorage().values.insert("sub_device_role", c.subRole);
        if (c.cachedRole)
            context().preferences().setValue("cached_device_role", c.cachedRole);
        // The preload must follow the lines that write or remove the preference, so that the
        // cached role is this row's.
        test::run(DeviceSessionService::preloadCachedRole());
        signedIn(c.pinVerified);
        start();
        clock->advance(200ms);
        EXPECT_EQ(targets, QStringList{QString::fromLatin1(c.expected)})
            << c.pinVerified << " " << (c.pinEnabled ? c.pinEnabled : "-") << " " << (c.subRole ? c.subRole : "-");
        // Drops the navigator before the next row restarts the application under it.
        navigator.reset();
    }
}

TEST_F(SplashTest, WaitsForTheSignInStoreAtMostTenPauses)
{
    AuthState loading;
    loading.isLoading = true;
    authProvider().setState(loading);
    start();
    // 80 + 9 * 30 is 350 ms, with one pause still to go; the tenth ends at 380.
    clock->advance(80ms + 9 * 30ms);
    EXPECT_TRUE(targets.isEmpty());
    clock->advance(30ms);
    EXPECT_EQ(targets, QStringList{"/login"}) << "goes on with whatever the state says then";
}

TEST_F(SplashTest, ARestoredSessionEndsTheWait)
{
    AuthState loading;
    loading.isLoading = true;
    authProvider().setState(loading);
    start();
    clock->advance(140ms);
    // Signed in at 140 ms, just after a look at the state; the next look comes at 170.
    signedIn(true);
    clock->advance(30ms);
    EXPECT_EQ(targets, QStringList{"/dashboard"});
}

// The two reads wait one after the other: the first gives up at 230 ms and the second at 380.
// Reads made together would already navigate at 230.
TEST_F(SplashTest, HangingSecureStoreGivesUpAfter150msEachRead)
{
    test::fakeSecureStorage().hangingKeys = {"pin_enabled", "sub_device_role"};
    signedIn(true);
    start();
    clock->advance(80ms + 150ms);
    EXPECT_TRUE(targets.isEmpty());
    clock->advance(150ms);
    EXPECT_EQ(targets, QStringList{"/dashboard"});
}

TEST_F(SplashTest, SecureStoreFailureIsNoticedAndTheDecisionGoesOn)
{
    test::fakeSecureStorage().failingKeys = {"pin_enabled"};
    signedIn(false);
    start();
    clock->advance(200ms);
    EXPECT_EQ(targets, QStringList{"/pin-unlock"}) << "needs-PIN keeps its value";
    EXPECT_EQ(notice_log::withPrefix("Notice in splash secure storage read: ").size(), 1);
}

TEST_F(SplashTest, NothingHappensOnceThePageIsGone)
{
    signedIn(true);
    start();
    clock->advance(40ms);
    // Gone at 40 ms, in the middle of the first pause, so its pending timer must not reach the
    // callback.
    navigator.reset();
    clock->advance(2s);
    EXPECT_TRUE(targets.isEmpty());
}

} // namespace
} // namespace tv
