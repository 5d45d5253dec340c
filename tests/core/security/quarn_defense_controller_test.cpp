// Attempt limiting per scope, on the fake clock, and the security event log.
#include "core/security/quarn_defense_controller.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

// Runs the limiter's asynchronous calls to completion, so the tests read as plain sequences of
// failures, checks and clock steps.
class SecurityLimiter : public test::AppTest {
protected:
    // Only reads the state: checking a scope repeatedly leaves its failure count as it was.
    QuarnRateLimitResult check(const QString& scope) { return test::run(limiter().checkRateLimit(scope)); }
    // Counts one more failure and returns the state that results from it.
    QuarnRateLimitResult fail(const QString& scope) { return test::run(limiter().recordFailure(scope)); }
    void failTimes(const QString& scope, int n)
    {
        for (int i = 0; i < n; ++i)
            fail(scope);
    }
    static QuarnDefenseController& limiter() { return QuarnDefenseController::instance(); }

    // Starts at 2026-01-15 10:00 UTC, the time the event log test expects in its timestamp. It is
    // held by pointer so that a test can replace it with a clock set to another time.
    std::unique_ptr<test::FakeClock> m_clock = std::make_unique<test::FakeClock>();
};

TEST_F(SecurityLimiter, FailuresInARowRaiseTheWait)
{
    // Row n describes the n-th failure in a row. Two are free, the third costs 5 seconds, the
    // fourth 15, and from the fifth on the wait stays at 300 seconds and an OTP is demanded.
    const struct {
        bool allowed;
        std::chrono::seconds wait;
        bool otp;
        const char* message;
    } steps[] = {
        {true, 0s, false, "Invalid credentials."},
        {true, 0s, false, "Invalid credentials."},
        {true, 5s, false, "Too many failed attempts (3). Waiting 5s."},
        {true, 15s, false, "Too many failed attempts (4). Waiting 15s."},
        {false, 300s, true, "Too many failed attempts (5). Waiting 300s."},
        {false, 300s, true, "Too many failed attempts (6). Waiting 300s."},
    };
    int n = 0;
    for (const auto& s : steps) {
        ++n;
        const auto r = fail("login_pin");
        EXPECT_EQ(r.failureCount, n);
        EXPECT_EQ(r.allowed, s.allowed) << n;
        EXPECT_EQ(r.waitDuration, s.wait) << n;
        EXPECT_EQ(r.requiresOtp, s.otp) << n;
        EXPECT_EQ(r.message, s.message) << n;
        // The two results differ on purpose: the third failure itself still reports allowed
        // together with a 5 second wait, but a check made during that wait is refused.
        EXPECT_EQ(check("login_pin").allowed, s.wait == 0s) << n;
        m_clock->advance(s.wait); // the lock has passed; the count stays
        EXPECT_TRUE(check("login_pin").allowed) << n;
        EXPECT_EQ(check("login_pin").failureCount, n);
    }
}

TEST_F(SecurityLimiter, CooldownMessages)
{
    failTimes("login_pin", 3);
    // Half of the 5 second wait is over. The result carries the exact 2.5 seconds left, while the
    // message rounds up to 3s, so it never promises a time that is too short.
    m_clock->advance(2500ms);
    auto r = check("login_pin");
    EXPECT_FALSE(r.allowed);
    EXPECT_EQ(r.waitDuration, 2500ms);
    EXPECT_FALSE(r.requiresOtp);
    EXPECT_EQ(r.message, "Security cooldown active (3s remaining).");

    // Reaches the end of the first wait exactly. The count is still 3, so two more failures make
    // five and start the 300 second lock.
    m_clock->advance(2500ms);
    failTimes("login_pin", 2);
    // One second remains, yet the message names the failures and the OTP instead of the remaining
    // time.
    m_clock->advance(299s);
    r = check("login_pin");
    EXPECT_FALSE(r.allowed);
    EXPECT_TRUE(r.requiresOtp);
    EXPECT_EQ(r.message, "Security lock triggered after 5 failed attempts. Verify via Email OTP.");
}

TEST_F(SecurityLimiter, SuccessAndClearing)
{
    // The clock stands still in this test, so only the success or the clearing can lift these
    // locks.
    failTimes("login_pin", 4);
    failTimes("pairing_pin:3001234567", 3);
    test::run(limiter().recordSuccess("login_pin"));
    EXPECT_TRUE(check("login_pin").allowed);
    EXPECT_EQ(check("login_pin").failureCount, 0);
    EXPECT_FALSE(check("pairing_pin:3001234567").allowed) << "other scopes keep their lock";
    EXPECT_EQ(fail("login_pin").message, "Invalid credentials.") << "counting starts over";

    test::run(limiter().clearRateLimitsForNewAuth());
    for (const char* scope : {"login_pin", "pairing_pin:3001234567"}) {
        EXPECT_TRUE(check(scope).allowed) << scope;
        EXPECT_EQ(check(scope).failureCount, 0) << scope;
    }
}

TEST_F(SecurityLimiter, LocksSurviveARestart)
{
    failTimes("login_pin", 3);
    failTimes("admin_login", 5);
    failTimes("pairing_pin:3001234567", 1);
    restartApp();

    auto r = check("login_pin");
    EXPECT_FALSE(r.allowed);
    EXPECT_EQ(r.failureCount, 3);
    // The full 5 seconds are left because the fake clock did not move during the restart.
    EXPECT_EQ(r.waitDuration, 5s);
    r = check("admin_login");
    EXPECT_TRUE(r.requiresOtp);
    // One failure before the restart and one after it make two; a restart must not hand out fresh
    // attempts.
    EXPECT_EQ(fail("pairing_pin:3001234567").failureCount, 2);

    // A clear after a restart reaches scopes this run has not touched.
    restartApp();
    test::run(limiter().clearRateLimitsForNewAuth());
    // The second restart shows that the clearing reached the stored state and not just the
    // counters in memory.
    restartApp();
    for (const char* scope : {"login_pin", "admin_login", "pairing_pin:3001234567"})
        EXPECT_EQ(check(scope).failureCount, 0) << scope;
    EXPECT_TRUE(test::fakeSecureStorage().values.isEmpty());
}

TEST_F(SecurityLimiter, ClockSetBackDoesNotLockForever)
{
    failTimes("login_pin", 5);
    // Assigning directly would build the new clock while the old one still exists and then destroy
    // the old one last. Resetting first keeps a single clock alive at a time.
    m_clock.reset();
    m_clock = std::make_unique<test::FakeClock>(QDateTime(QDate(2026, 1, 10), QTime(10, 0), Qt::UTC));
    restartApp();
    const auto r = check("login_pin");
    EXPECT_FALSE(r.allowed);
    // The lock was set five days later than the new time, on 15 January against 10 January. Taken
    // literally it would last those days as well, so the wait has to be capped at the longest
    // regular one.
    EXPECT_LE(r.waitDuration, 300s);
    m_clock->advance(300s);
    EXPECT_TRUE(check("login_pin").allowed);
}

TEST_F(SecurityLimiter, WithoutASecureStoreItStillCountsThisRun)
{
    test::fakeSecureStorage().failAll = true;
    failTimes("login_pin", 3);
    // With every store access failing, the count must come from memory; a broken store must not
    // switch the limit off.
    EXPECT_FALSE(check("login_pin").allowed);
}

TEST_F(SecurityLimiter, EventLog)
{
    failTimes("login_pin", 5);
    // Five failures leave one event: the first four are only counted, and the fifth is logged
    // because it locks the scope.
    ASSERT_EQ(limiter().events().size(), 1);
    const QJsonObject e = limiter().events().front().toJson();
    EXPECT_EQ(e.value("code").toString(), "pin_bruteforce_locked");
    EXPECT_EQ(e.value("severity").toString(), "critical");
    EXPECT_EQ(e.value("details").toString(), "Scope \"login_pin\" locked after 5 failed attempts (Tarpit active)");
    EXPECT_EQ(e.value("timestamp").toString(), "2026-01-15T10:00:00.000Z");

    // Together with the lock event this makes 101 entries for a log that keeps 100. New entries go
    // to the front, so the lock event drops off the back and probe_1 becomes the oldest.
    for (int i = 1; i <= 100; ++i)
        limiter().recordIncident(QString("probe_%1").arg(i), "high", "x");
    ASSERT_EQ(limiter().events().size(), 100);
    EXPECT_EQ(limiter().events().front().code, "probe_100");
    EXPECT_EQ(limiter().events().back().code, "probe_1") << "the oldest one was pushed out";
}

} // namespace
} // namespace tv
