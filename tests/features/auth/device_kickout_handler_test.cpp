// The owner's revocation reaching a running counter: it is signed out and sent to the login
// screen, with the owner's text shown.
#include "core/providers/device_permission_notifier.h"
#include "core/routing/router_provider.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/state/device_kickout_handler.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Adds nothing to AppTest; it gives these tests a suite name of their own.
class DeviceKickoutHandlerTest : public test::AppTest {};

TEST_F(DeviceKickoutHandlerTest, ARevokedDeviceIsSignedOut)
{
    // Static, so the handler can reach it without a capture and it stays valid after the test body
    // ends.
    static QStringList told;
    installDeviceKickoutHandler([](const QString& text) { told << text; });
    auto& auth = authProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
    // The signed-in state is set directly, which spares the test a stored session and a restart.
    auth.setState(AuthState{}.copyWith({.isAuthenticated = true,
                                        .currentUser = UserProfile{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Ali Raza"},
                                        .isPinVerified = true}));
    routerProvider().go("/dashboard");

    emit DeviceKickoutEvents::instance().kickedOut(DeviceKickoutEvents::kText);
    // The text is what the test waits for, so the sign-out and the move from /dashboard to /login
    // must be done by the time it is shown. The list comparison also requires it to be told
    // exactly once.
    ASSERT_TRUE(test::waitUntil([&] { return !told.isEmpty(); }));
    EXPECT_FALSE(auth.state().isAuthenticated);
    EXPECT_FALSE(auth.state().currentUser.has_value());
    EXPECT_EQ(routerProvider().location(), "/login");
    EXPECT_EQ(told, QStringList{"Your device has been logged out by the owner."});
}

} // namespace
} // namespace tv
