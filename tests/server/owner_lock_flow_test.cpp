// A new owner's first days on one PC, against the real backend: first PIN, first business with
// a logo, a restart behind the lock, and a guesser running into the e-mail challenge.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/security/quarn_defense_controller.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_notifier.h"
#include "support/backend_app_test.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonDocument>
#include <QtGui/QImage>

namespace tv {
namespace {

using namespace std::chrono_literals;

QByteArray pngLogo()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0x5F, 0x5A, 0xF6));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class OwnerLockFlowTest : public test::BackendAppTest {
protected:
    AuthNotifier& startApp()
    {
        restartApp();
        connectClient();
        auto& auth = authProvider();
        EXPECT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        return auth;
    }
};

TEST_F(OwnerLockFlowTest, FirstPinFirstBusinessRestartUnlockAndTheChallenge)
{
    // The e-mail code sign-in leaves the account's session and profile on the device.
    connectClient();
    const QString email = uniqueEmail("nadia");
    signInByCode(email);
    const QString uid = BackendClient::instance().auth().session()->user.id;
    harness->sql("INSERT INTO public.profiles (id, full_name, email) VALUES ('" + uid + "', 'Nadia Khan', '" + email + "')");
    const UserProfile me{.id = uid, .fullName = "Nadia Khan", .email = email};
    const QString stored = QString::fromUtf8(QJsonDocument(me.toJson()).toJson(QJsonDocument::Compact));
    test::fakeSecureStorage().values.insert("user_session", stored);
    test::fakeSecureStorage().values.insert("user_profile", stored);

    AuthNotifier* auth = &startApp();
    ASSERT_TRUE(auth->state().isAuthenticated) << "no PIN yet: the session opens";
    ASSERT_TRUE(test::run(auth->setupPin("2580")));
    EXPECT_EQ(harness->sql("SELECT (pin LIKE 'tv_mh1$%')::text FROM public.profiles WHERE id = '" + uid + "'"), "true")
        << "the backend keeps the hardened verifier, never the PIN";

    auto& businesses = businessProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !businesses.state().isLoading; }));
    ASSERT_TRUE(test::run(businesses.addBusiness({.name = "Nadia Boutique", .businessType = "Clothing / Textile", .logoBytes = pngLogo()})));
    const QString shop = *businesses.state().activeBusinessId;
    EXPECT_EQ(harness->sql("SELECT name || '|' || (logo_url IS NOT NULL)::text FROM public.businesses WHERE id = '" + shop + "'"),
              "Nadia Boutique|true");

    // Next start: locked until the PIN; then the same business is active.
    auth = &startApp();
    ASSERT_TRUE(auth->state().currentUser);
    EXPECT_FALSE(auth->state().isPinVerified);
    ASSERT_TRUE(test::run(auth->verifyPin("2580")));
    EXPECT_TRUE(auth->state().isPinVerified);
    EXPECT_EQ(businessProvider().state().activeBusinessId, shop);
    EXPECT_EQ(harness->sql("SELECT role FROM public.device_sessions WHERE business_id = '" + shop + "'"), "owner")
        << "the unlock registered this PC as the owner's device";

    // Three wrong PINs in a row; the third asks for the e-mail check, and it is sent to the
    // account's own address.
    auth = &startApp();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(test::run(auth->verifyPin("1111")));
    EXPECT_EQ(test::run(QuarnDefenseController::instance().checkRateLimit(AuthNotifier::kPinScope)).failureCount, 3);
    const QString before = harness->lastCodeFor(email);
    ASSERT_TRUE(test::run(auth->sendPinChallengeOtp(auth->state().currentUser->email)));
    const QString code = harness->lastCodeFor(email);
    EXPECT_FALSE(code.isEmpty());
    EXPECT_NE(code, before);
    EXPECT_FALSE(auth->state().isPinVerified);
}

} // namespace
} // namespace tv
