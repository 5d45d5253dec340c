// An installation without a support line set shows no number to call and no buttons that would
// dial or write to one.
#include "features/auth/screens/account_blocked_screen.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

class AccountBlockedWithoutHelplineTest : public test::ScreenTest {};

TEST_F(AccountBlockedWithoutHelplineTest, NoHelplineSetShowsNoCallOrChatButtons)
{
    // Cleared before the page is built. The second page below is built only after the variable is
    // set, and it does show the line.
    qunsetenv("TALVORO_SUPPORT_HELPLINE");
    AccountBlockedScreen screen(QStringLiteral("ali@bazaar.pk"));
    screen.resize(400, 800);
    screen.show();
    for (const char* name : {"callHelpline", "whatsAppSupport"}) {
        auto* button = screen.findChild<QPushButton*>(name);
        ASSERT_TRUE(button) << name;
        // The widgets exist but are hidden, so the lookup must succeed first. The page has been
        // shown by now, which matters because a child of an unshown window reports itself as not
        // visible in any case.
        EXPECT_FALSE(button->isVisible()) << name;
    }
    EXPECT_FALSE(screen.findChild<QLabel*>("helplineNumber")->isVisible()) << "no dummy number";
    EXPECT_FALSE(screen.findChild<QFrame*>("supportCard")->isVisible());
    EXPECT_TRUE(screen.findChild<QPushButton*>("checkUnlocked")->isVisible()) << "the check and the way back stay";
    EXPECT_TRUE(screen.findChild<QPushButton*>("returnToLogin")->isVisible());

    // The same names are looked up with a helpline set, which proves that the hidden result above
    // comes from the setting.
    qputenv("TALVORO_SUPPORT_HELPLINE", "0300-1234567");
    AccountBlockedScreen withLine(QStringLiteral("ali@bazaar.pk"));
    withLine.resize(400, 800);
    withLine.show();
    EXPECT_TRUE(withLine.findChild<QPushButton*>("callHelpline")->isVisible());
    EXPECT_EQ(withLine.findChild<QLabel*>("helplineNumber")->text(), "+92 300 1234567");
    qunsetenv("TALVORO_SUPPORT_HELPLINE");
}

} // namespace
} // namespace tv
