// The wallet tab: the business it names, the helpline when the business has no phone, its help
// note, its bottom bar's ways on, no button that promises what nothing records, and its pictures.
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/widgets/router_view.h"
#include "features/business/state/business_notifier.h"
#include "features/money/screens/money_screen.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QGraphicsEffect>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {
namespace {

using namespace test;

// Each test places one active business straight into the provider's state, with no store or
// sign-in between. The helpline is an environment variable of the whole process, so TearDown
// removes it whether or not the test set it.
class MoneyScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerMoneyPages();
    }
    void TearDown() override
    {
        qunsetenv("TALVORO_SUPPORT_HELPLINE");
        ScreenTest::TearDown();
    }
    static void useBusiness(const QString& name, std::optional<QString> phone)
    {
        Business b;
        b.id = QStringLiteral("b-wallet");
        b.name = name;
        b.phone = std::move(phone);
        // The whole state is replaced, so a business from an earlier call is gone. The list takes
        // a copy of b, which leaves b.id there to read for the active id.
        businessProvider().setState(BusinessState{.businesses = {b}, .activeBusinessId = b.id});
    }
};

// The rows tell a missing phone from a blank one: both must fall back to the helpline, while a
// real phone is shown trimmed and otherwise as it was typed. A name of spaces counts as no name.
TEST_F(MoneyScreenTest, NamesTheBusinessAndItsPhoneOrTheHelpline)
{
    // Set in local form and expected in international form: the leading 0 gives way to +92 and the
    // hyphen to spacing, so 0300-1234567 reads +92 300 1234567.
    qputenv("TALVORO_SUPPORT_HELPLINE", "0300-1234567");
    struct Row {
        const char* name;
        std::optional<QString> phone;
        const char* shownName;
        const char* shownPhone;
    };
    for (const Row& r : {Row{"  Chai Corner ", QStringLiteral(" 0321-7654321 "), "Chai Corner", "0321-7654321"},
                         Row{"   ", std::nullopt, "Business", "+92 300 1234567"}, Row{"Chai Corner", QStringLiteral("  "), "Chai Corner", "+92 300 1234567"}}) {
        SCOPED_TRACE(r.name);
        useBusiness(QString::fromUtf8(r.name), r.phone);
        MoneyScreen screen;
        EXPECT_EQ(MoneyScreen::shownBusinessName(), QString::fromUtf8(r.shownName));
        EXPECT_EQ(labelText(&screen, "walletPhone"), QString::fromUtf8(r.shownPhone));
    }
    businessProvider().setState(BusinessState{});
    EXPECT_EQ(MoneyScreen::shownBusinessName(), "Business");
}

TEST_F(MoneyScreenTest, TheBottomBarLeadsOnAndTheWalletTabStays)
{
    useBusiness(QStringLiteral("Chai Corner"), std::nullopt);
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    struct Row {
        int index;
        const char* location; // nullptr: stays on the wallet
        int stack;
    };
    // A depth of 1 means the page took the wallet's place, 2 that it was pushed over the wallet
    // and can go back to it.
    for (const Row& r : {Row{3, nullptr, 1}, Row{0, "/dashboard", 1}, Row{1, "/reports", 2}, Row{2, "/pos", 2}, Row{4, "/more", 1}}) {
        SCOPED_TRACE(r.index);
        // Going to the wallet again resets the stack. Without it the page pushed for /reports
        // would still lie below when /pos is counted.
        routerProvider().go(QStringLiteral("/money"));
        settle();
        auto* screen = qobject_cast<MoneyScreen*>(view.currentPage());
        ASSERT_NE(screen, nullptr);
        screen->barItem(r.index)->click();
        settle();
        EXPECT_EQ(routerProvider().location(), r.location ? QString::fromLatin1(r.location) : QStringLiteral("/money"));
        EXPECT_EQ(routerProvider().stack().size(), r.stack);
    }
    routerProvider().go(QStringLiteral("/money"));
    settle();
    auto* screen = qobject_cast<MoneyScreen*>(view.currentPage());
    ASSERT_NE(screen, nullptr);
    screen->findChild<QToolButton*>("walletHelp")->click();
    EXPECT_EQ(SnackBar::lastText(), "Talvoro Wallet Support: Coming Soon!");
    // Nothing records a wish to be told, so nothing offers it.
    for (QPushButton* b : screen->findChildren<QPushButton*>())
        EXPECT_FALSE(b->text().contains("Notify")) << b->text().toStdString();
}

TEST_F(MoneyScreenTest, PicturesInEnglishAndUrdu)
{
    useBusiness(QStringLiteral("Chai Corner"), QStringLiteral("0321-7654321"));
    // Pictured once the texts have risen in.
    const auto risen = [](QWidget& screen) -> QWidget* {
        // A text still moving carries a graphics effect, so the pictures wait until no child has
        // one; otherwise they would depend on timing.
        EXPECT_TRUE(waitUntil([&screen] {
            const QList<QWidget*> all = screen.findChildren<QWidget*>();
            return std::none_of(all.begin(), all.end(), [](QWidget* w) { return w->graphicsEffect() != nullptr; });
        }));
        return nullptr;
    };
    renderLooks("money_screen", [] { return new MoneyScreen; }, risen, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    MoneyScreen screen;
    EXPECT_EQ(labelText(&screen, "walletHeading"), translate(QStringLiteral("Coming Soon")));
    // Ten characters are enough to show that the English paragraph is gone, without tying the test
    // to the Urdu wording.
    EXPECT_NE(labelText(&screen, "walletParagraph").left(10), "We are cra");
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_dark_desktop", true, true, 1366, 768}};
    renderLooks("money_screen", [] { return new MoneyScreen; }, risen, kUrduLooks);
    // This fixture's own TearDown does not touch the language, so the test puts English back
    // itself.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
