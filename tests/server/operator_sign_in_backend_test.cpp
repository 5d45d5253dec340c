// The console's sign-in against the real backend: only an account the server's administrator made
// an operator may try a password, the backend counts the failures of this account on this
// device, and its lock still holds when the application starts again with its own gate wiped.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/device_session_service.h"
#include "core/services/secure_store.h"
#include "features/admin/services/admin_auth_service.h"
#include "support/backend_app_test.h"

namespace tv {
namespace {

const QString kBackendInitial = QStringLiteral("k3x9q2m7");
const QString kBackendPassword = QStringLiteral("Bazaar#77");

class OperatorSignInBackendTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        email = uniqueEmail("console");
        qputenv("TALVORO_OPERATOR_EMAIL", email.toUtf8());
        qputenv("TALVORO_OPERATOR_INITIAL_HASH", QuarnMtdShield::hashPinMemoryHard(kBackendInitial).toUtf8());
        connectClient();
        signInByCode(email);
        userId = BackendClient::instance().auth().session()->user.id;
        // The device's own identity, set up with a password of its own.
        ASSERT_TRUE(test::run(AdminAuthService::updateCredentials(kBackendInitial, email, "Super Admin", kBackendPassword)));
    }
    void TearDown() override
    {
        qunsetenv("TALVORO_OPERATOR_EMAIL");
        qunsetenv("TALVORO_OPERATOR_INITIAL_HASH");
        BackendAppTest::TearDown();
    }
    bool login(const QString& password) { return test::run(AdminAuthService::login(email, password)); }
    QString refusal() const { return AdminAuthService::lastLoginError().value_or(QStringLiteral("<none>")); }
    QString device() { return test::run(context().service<DeviceSessionService>().getDeviceFingerprint()); }
    QString countedFailures()
    {
        return harness->sql("SELECT coalesce((SELECT failures FROM auth.operator_sign_in_failures WHERE user_id = '" + userId +
                            "' AND device = '" + device() + "'), 0)");
    }

    QString email;
    QString userId;
};

TEST_F(OperatorSignInBackendTest, AShopOwnersAccountIsRefusedBeforeAnyPassword)
{
    EXPECT_FALSE(login(kBackendPassword));
    EXPECT_EQ(refusal(), "This account has no operator rights.");
    EXPECT_FALSE(login("wrong-one"));
    EXPECT_EQ(refusal(), "This account has no operator rights.");
    EXPECT_EQ(countedFailures(), "0");

    ASSERT_TRUE(harness->grantOperator(userId));
    EXPECT_TRUE(login(kBackendPassword)) << refusal().toStdString();

    ASSERT_TRUE(harness->revokeOperator(userId));
    EXPECT_FALSE(login(kBackendPassword)) << "the role taken away closes the console's sign-in at once";
    EXPECT_EQ(refusal(), "This account has no operator rights.");
}

TEST_F(OperatorSignInBackendTest, TheBackendsCountLocksAcrossARestart)
{
    ASSERT_TRUE(harness->grantOperator(userId));
    EXPECT_FALSE(login("wrong-1"));
    EXPECT_EQ(refusal(), "Invalid admin credentials (1/5).");
    EXPECT_FALSE(login("wrong-2"));
    EXPECT_EQ(refusal(), "Invalid admin credentials (2/5).");
    EXPECT_EQ(countedFailures(), "2");
    EXPECT_TRUE(login(kBackendPassword)) << refusal().toStdString();
    EXPECT_EQ(countedFailures(), "0") << "a success starts the count again";

    // Four failures long past (their waits over), as if tried an hour ago; the fifth locks.
    harness->sql("INSERT INTO auth.operator_sign_in_failures (user_id, device, failures, last_failed_at) VALUES ('" + userId + "', '" +
                 device() + "', 4, now() - interval '1 hour') ON CONFLICT (user_id, device) DO UPDATE SET failures = 4, "
                 "last_failed_at = now() - interval '1 hour'");
    EXPECT_FALSE(login("wrong-5"));
    EXPECT_EQ(refusal(), "Too many failed attempts (5). Waiting 300s.");

    // The application starts again and its own gate is gone: the backend still says no.
    restartApp();
    connectClient();
    signInByCode(email);
    ASSERT_TRUE(test::run(context().secureStore().remove(QStringLiteral("quarn_limiter_v1"))).ok());
    EXPECT_FALSE(login(kBackendPassword));
    EXPECT_EQ(refusal(), "Security lock triggered after 5 failed attempts. Verify via Email OTP.");
    EXPECT_EQ(countedFailures(), "5") << "a try during the lock records nothing";
}

TEST_F(OperatorSignInBackendTest, WithoutABackendSessionNothingIsTried)
{
    ASSERT_TRUE(harness->grantOperator(userId));
    test::run(BackendClient::instance().auth().signOut());
    EXPECT_FALSE(login(kBackendPassword));
    EXPECT_EQ(refusal(), "Sign in to the app with the operator's account first.");
}

} // namespace
} // namespace tv
