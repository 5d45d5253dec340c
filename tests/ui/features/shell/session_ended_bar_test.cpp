// The strip over every page while the server has ended this PC's session: it says so, leads to
// the sign-in, and goes once the session is settled.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/routing/router_provider.h"
#include "core/widgets/snack_bar.h"
#include "features/shell/widgets/session_ended_bar.h"
#include "support/fake_plugins.h"
#include "support/render_png.h"
#include "support/test_app.h"
#include "ui/features/layout_faults.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

class SessionEndedBarTest : public test::AppTest {};

TEST_F(SessionEndedBarTest, AnEndedSessionIsSaidUntilItIsSettled)
{
    QWidget window;
    window.resize(1366, 768);
    auto* column = new QVBoxLayout(&window);
    auto* bar = new SessionEndedBar(&window);
    column->addWidget(bar);
    column->addStretch(1);
    window.show();
    EXPECT_FALSE(bar->isVisible()) << "nothing to say while the session stands";

    // What the last run left: the server had refused the session, and nobody signed in since.
    test::fakeSecureStorage().values.insert(BackendAuth::kEndedKey, "1");
    test::run(BackendClient::instance().initialize(BuildSettings{"http://127.0.0.1:9", "key"}));
    ASSERT_TRUE(test::waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->textLabel()->text(), "This PC was signed out by the server. Sign in again to keep syncing.");
    EXPECT_EQ(SnackBar::lastText(), "This PC was signed out by the server. Sign in again to keep syncing.") << "said at once";
    test::expectSoundLayout("session_ended_bar", window);
    test::renderPng(window, "session_ended_bar", 1366, 768);
    const QPushButton* signIn = bar->findChild<QPushButton*>("sessionEndedSignIn");
    EXPECT_TRUE(bar->rect().contains(signIn->geometry())) << "the sign-in stands inside the strip";
    EXPECT_FALSE(signIn->geometry().intersects(bar->textLabel()->geometry())) << "beside the text, not over it";
    EXPECT_GE(bar->textLabel()->fontMetrics().boundingRect(bar->textLabel()->rect(), Qt::TextWordWrap, bar->textLabel()->text()).height(),
              bar->textLabel()->fontMetrics().height());

    bar->findChild<QPushButton*>("sessionEndedSignIn")->click();
    EXPECT_EQ(routerProvider().location(), "/login");

    // Signing out settles it as well: there is no session left to end.
    test::run(BackendClient::instance().auth().signOut());
    EXPECT_TRUE(test::waitUntil([&] { return !bar->isVisible(); }));
    EXPECT_FALSE(test::fakeSecureStorage().values.contains(BackendAuth::kEndedKey));
}

} // namespace
} // namespace tv
