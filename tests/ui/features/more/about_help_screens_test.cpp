// The About and Help pages: the version, the outside addresses that come from the build's
// settings (a missing one leaves its control out, a set one opens exactly that address), the
// share text, a link nothing opens, the back arrow wherever the page was reached from, the
// desktop frame of the Help page only, the questions sheet, no product of another company named
// anywhere, and their pictures at desktop and phone width.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/more/screens/about_us_screen.h"
#include "features/more/screens/help_support_screen.h"
#include "features/more/widgets/about_help_actions.h"
#include "features/more/widgets/about_link_tile.h"
#include "features/more/widgets/help_faq_sheet.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_header.h"
#include "support/fake_plugins.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Cleared before and after each test. A setting that a new test sets must be added here, or it
// stays in the process and shows controls in a later test that expects none.
const char* const kAboutHelpSettings[] = {"TALVORO_WEBSITE_URL", "TALVORO_APP_STORE_URL", "TALVORO_SOCIAL_PAGE_URL",
                                          "TALVORO_VIDEO_GUIDES_URL", "TALVORO_SUPPORT_HELPLINE", "TALVORO_WHATSAPP_BASE"};

// Names of other companies' products that the pages must not show.
const char* const kProductNames[] = {"Google", "WhatsApp", "Facebook", "YouTube", "Instagram"};

// The fixture holds one page at a time, made by show(), and a router view for the one test that
// needs navigation. Each test starts with no setting, an empty launch record and a launcher that
// accepts, so whatever a page offers or opens comes from that test alone.
class AboutHelpScreensTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        clearSettings();
        registerPages();
        test::fakeUrlLauncher().launched.clear();
        // The test of refused links leaves this switched on, so it is put back here for whichever
        // test comes next.
        test::fakeUrlLauncher().refuse = false;
    }
    void TearDown() override
    {
        // Done here and not in the tests, so that a failed ASSERT, which leaves the test early,
        // cannot leave Urdu behind.
        test::chooseLanguage(QStringLiteral("en"));
        // The widgets go before the base class takes down its own set-up. Left to the members'
        // destructors they would outlive TearDown.
        view.reset();
        screen.reset();
        clearSettings();
        ScreenTest::TearDown();
    }
    static void clearSettings()
    {
        for (const char* name : kAboutHelpSettings)
            qunsetenv(name);
    }
    // Sets five of the six names. The chat base stays unset, so a test that does not set it sees
    // the chat address built on the default host.
    static void setAllSettings()
    {
        qputenv("TALVORO_WEBSITE_URL", "https://talvoro.example/");
        qputenv("TALVORO_APP_STORE_URL", "https://store.example/apps/talvoro");
        qputenv("TALVORO_SOCIAL_PAGE_URL", "https://social.example/talvoro");
        qputenv("TALVORO_VIDEO_GUIDES_URL", "https://videos.example/talvoro-guides");
        qputenv("TALVORO_SUPPORT_HELPLINE", "0300-1234567");
    }
    template <typename T>
    T& show(int width = 1366, int height = 768)
    {
        // The new page replaces the old one, which is destroyed here. A reference returned by an
        // earlier call must not be used after the next one.
        screen = std::make_unique<T>();
        screen->resize(width, height);
        screen->show();
        test::settle();
        return static_cast<T&>(*screen);
    }
    // The named control if it is on show, else null.
    QAbstractButton* shown(const char* name) const
    {
        auto* b = test::namedChild<QAbstractButton>(screen.get(), name);
        // Visibility is asked relative to the page, so a control inside a hidden card counts as
        // not shown even if the control itself was never hidden.
        return b && b->isVisibleTo(screen.get()) ? b : nullptr;
    }
    // Clicks the control and answers the one address it handed to the launcher.
    QString opens(const char* name)
    {
        QAbstractButton* b = shown(name);
        // Failures come back as text in angle brackets. They can equal no expected address, so the
        // caller's comparison fails and prints the reason.
        if (!b)
            return QStringLiteral("<%1 not shown>").arg(QLatin1String(name));
        // Emptied first, so that the count below belongs to this click alone.
        test::fakeUrlLauncher().launched.clear();
        b->click();
        if (!test::waitUntil([] { return !test::fakeUrlLauncher().launched.isEmpty(); }))
            return QStringLiteral("<nothing opened>");
        // The wait ends at the first address. Settling afterwards gives an unwanted second one
        // time to arrive, and it would then be reported as a count.
        test::settle();
        const QList<QUrl>& launched = test::fakeUrlLauncher().launched;
        return launched.size() == 1 ? launched.first().toString() : QStringLiteral("<%1 addresses opened>").arg(launched.size());
    }
    // Every text the widget and its children show or name themselves with.
    static QStringList textsOf(QWidget* root)
    {
        QStringList out;
        // Takes in children at every depth, hidden ones too, but not the root widget itself.
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (auto* l = qobject_cast<QLabel*>(w))
                out << l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                out << b->text();
            // Tool tips and accessible names count as well: an icon button may carry a name there
            // and nowhere in its text.
            out << w->toolTip() << w->accessibleName();
        }
        out.removeAll(QString());
        return out;
    }
    static void expectNoProductNamed(const QStringList& texts, const char* where)
    {
        // The comparison heeds upper and lower case, so a name is found only as it is spelt in the
        // list.
        for (const QString& text : texts)
            for (const char* product : kProductNames)
                EXPECT_FALSE(text.contains(QLatin1String(product))) << where << ": " << text.toStdString();
    }

    // Owns the page under test. The helpers look their controls up in it, so show() must come
    // before shown() or opens().
    std::unique_ptr<QWidget> screen;
    std::unique_ptr<RouterView> view;
};

// Runs the page twice, first with no setting and then with all of them, so that each control is
// seen both left out and at work.
TEST_F(AboutHelpScreensTest, TheAboutPageShowsTheVersionAndOnlyTheLinksThisBuildHas)
{
    show<AboutUsScreen>();
    EXPECT_EQ(test::labelText(screen.get(), "aboutProductName"), "Talvoro");
    EXPECT_EQ(test::labelText(screen.get(), "aboutVersion"), "Version 9.5.0");
    for (const char* name : {"aboutWebSite", "aboutPrivacy", "aboutTerms", "aboutShare", "aboutFollowChat", "aboutFollowPage", "aboutFollowVideos"})
        EXPECT_FALSE(shown(name)) << name << ": no address is set, so nothing may open a made-up one";
    EXPECT_FALSE(test::namedChild(screen.get(), "aboutLinkCard")->isVisibleTo(screen.get())) << "an empty card is left out";
    EXPECT_FALSE(test::namedChild(screen.get(), "aboutFollowUs")->isVisibleTo(screen.get()));

    setAllSettings();
    // A new page is built after the settings change, so the test does not rely on an open page
    // reading them again.
    show<AboutUsScreen>();
    auto* site = test::namedChild<AboutLinkTile>(screen.get(), "aboutWebSite");
    ASSERT_TRUE(site);
    // The tile shows the bare host: the scheme and the closing slash of the address are dropped.
    EXPECT_EQ(site->subtitle(), "talvoro.example");
    // Privacy and terms have no setting of their own; they are paths added to the website's
    // address. The chat address comes from the helpline, whose leading 0 becomes 92, with no
    // hyphen and no plus sign.
    const struct {
        const char* control;
        const char* address;
    } rows[] = {
        {"aboutWebSite", "https://talvoro.example/"},
        {"aboutPrivacy", "https://talvoro.example/privacy-policy"},
        {"aboutTerms", "https://talvoro.example/terms"},
        {"aboutFollowChat", "https://wa.me/923001234567"},
        {"aboutFollowPage", "https://social.example/talvoro"},
        {"aboutFollowVideos", "https://videos.example/talvoro-guides"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(opens(r.control), r.address) << r.control;
    EXPECT_EQ(test::namedChild(screen.get(), "aboutFollowChat")->toolTip(), "Chat with support");
    EXPECT_EQ(test::namedChild(screen.get(), "aboutFollowPage")->toolTip(), "Our page");
    EXPECT_EQ(test::namedChild(screen.get(), "aboutFollowVideos")->toolTip(), "Video guides");
    expectNoProductNamed(textsOf(screen.get()), "about");

    // Sharing copies the text with the listing; it opens nothing.
    test::fakeUrlLauncher().launched.clear();
    // Cleared so that the text found afterwards can only have come from this click.
    QGuiApplication::clipboard()->clear();
    shown("aboutShare")->click();
    test::settle();
    // The listing's address closes the text. It has its own setting, which is why the share
    // control was expected to be missing while nothing was set.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Manage your business easily with Talvoro! Download now: https://store.example/apps/talvoro");
    EXPECT_EQ(SnackBar::lastText(), "Link copied! Share it with your contacts.");
    EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty());
}

// The same two passes as for the About page: the questions are offered in both, the three contacts
// only once their settings exist.
TEST_F(AboutHelpScreensTest, TheHelpPageOffersOnlyTheContactsThisBuildHas)
{
    show<HelpSupportScreen>();
    EXPECT_TRUE(shown("helpFaqs")) << "the questions need no setting";
    for (const char* name : {"helpCall", "helpChat", "helpVideos"})
        EXPECT_FALSE(shown(name)) << name;

    setAllSettings();
    // Another chat base changes the host and leaves the number as it was. The base ends in a
    // slash, and the number must follow with no second one.
    qputenv("TALVORO_WHATSAPP_BASE", "https://chat.example/");
    show<HelpSupportScreen>();
    // The call keeps the plus sign before 92, while the chat address below carries the same digits
    // without it.
    EXPECT_EQ(opens("helpCall"), "tel:+923001234567") << "dialled in international form";
    EXPECT_EQ(opens("helpChat"), "https://chat.example/923001234567");
    EXPECT_EQ(opens("helpVideos"), "https://videos.example/talvoro-guides");
    expectNoProductNamed(textsOf(screen.get()), "help");
}

// Three endings of one action: the launcher refuses, the address cannot be read, and the page has
// gone. Only the first may show a message.
TEST_F(AboutHelpScreensTest, ALinkNothingOpensSaysSoAndAnUnreadableOneEndsQuietly)
{
    setAllSettings();
    show<HelpSupportScreen>(600, 768);
    // The fake notes an address even when it refuses it, so opens() still answers with what was
    // tried.
    test::fakeUrlLauncher().refuse = true;
    EXPECT_EQ(opens("helpVideos"), "https://videos.example/talvoro-guides");
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Could not open https://videos.example/talvoro-guides");

    // The refusal's message is cleared, or the check for silence below would find it.
    SnackBar::clearLast();
    test::fakeUrlLauncher().launched.clear();
    // The space in the host and the broken percent sign make this no valid address. It is passed
    // in directly, as no setting here leads to it. An empty launch record shows that it was
    // stopped before the launcher.
    test::run(openAboutHelpLink(QPointer<QWidget>(screen.get()), QStringLiteral("http://exa mple.com/%zz")));
    EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty());
    EXPECT_TRUE(SnackBar::lastText().isEmpty());

    // The page closed before the launcher answered: nothing is shown on a page that has gone.
    test::run(openAboutHelpLink(QPointer<QWidget>(), QStringLiteral("https://videos.example/")));
    // The launcher is still refusing at this point, so a page that was still there would have been
    // due a message.
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

// Covers the three places back can lead, in the order the name gives. Both pages go through the
// first two, and the About page alone stands for the window case.
TEST_F(AboutHelpScreensTest, BackGoesToThePageBelowElseClosesItsWindowElseToTheDashboard)
{
    view = std::make_unique<RouterView>(routerProvider());
    view->resize(600, 768);
    view->show();
    for (const char* location : {"/about-us", "/help-support"}) {
        SCOPED_TRACE(location);
        // Puts the dashboard at the bottom of the stack, so the page pushed next has something to
        // go back to.
        routerProvider().go("/dashboard");
        startDetached(routerProvider().push(QString::fromLatin1(location)));
        test::settle();
        ASSERT_EQ(routerProvider().location(), location);
        AppBar* bar = view->currentPage()->findChild<AppBar*>();
        ASSERT_TRUE(bar);
        // The bar's signal is sent directly instead of clicking the arrow, so the test covers what
        // the page does with it and not where the arrow sits.
        emit bar->backRequested();
        test::settle();
        EXPECT_EQ(routerProvider().location(), "/dashboard");
        EXPECT_EQ(routerProvider().stack().size(), 1) << "popped, not a new page";

        // go() replaces the stack where push() adds to it. With one page in it there is nothing to
        // pop, and the dashboard must be reached by going there.
        routerProvider().go(QString::fromLatin1(location));
        test::settle();
        ASSERT_EQ(routerProvider().stack().size(), 1);
        // Looked up again, because the first bar belonged to the page that was popped.
        bar = view->currentPage()->findChild<AppBar*>();
        ASSERT_TRUE(bar);
        emit bar->backRequested();
        test::settle();
        EXPECT_EQ(routerProvider().location(), "/dashboard") << "reached directly, with nothing below it";
        EXPECT_EQ(routerProvider().stack().size(), 1);
    }
    // With no router view left, the page shown next is a plain window of its own.
    view.reset();

    // Shown in a window of its own, outside the router: back closes that window.
    routerProvider().go("/customers");
    auto& about = show<AboutUsScreen>(600, 768);
    emit about.appBar()->backRequested();
    test::settle();
    EXPECT_FALSE(about.isVisible());
    // The route was set to a page other than the dashboard beforehand, so a wrong fall through to
    // the dashboard would show here.
    EXPECT_EQ(routerProvider().location(), "/customers");
}

// The frame begins at a width of exactly 850: at 849 the page has its own bar, and one pixel more
// moves it into the frame.
TEST_F(AboutHelpScreensTest, OnlyTheHelpPageMovesIntoTheDesktopFrame)
{
    auto& help = show<HelpSupportScreen>(849, 768);
    EXPECT_FALSE(help.frame()->isFramed());
    EXPECT_TRUE(help.appBar()->isVisible());
    EXPECT_EQ(help.appBar()->titleLabel()->text(), "Help & Support");
    // The same page is resized, not built again, so this checks the change while the page is open.
    help.resize(850, 768);
    test::settle();
    EXPECT_TRUE(help.frame()->isFramed());
    EXPECT_FALSE(help.appBar()->isVisible()) << "the frame's header names the page";
    EXPECT_EQ(help.frame()->header()->titleLabel()->text(), "Help & Customer Support");
    auto* content = test::namedChild(screen.get(), "helpColumn");
    ASSERT_TRUE(content);
    EXPECT_LE(content->width(), HelpSupportScreen::kMaxContentWidth);

    auto& about = show<AboutUsScreen>(1366, 768);
    EXPECT_TRUE(about.appBar()->isVisible());
    // Looks for the frame itself and not for its visibility: the page must not even hold a hidden
    // one.
    EXPECT_FALSE(about.findChild<DesktopLayoutScaffold*>()) << "the About page keeps its own bar at every width";
}

// Follows the sheet from its opening through folding, dragging and closing, on one page 800 pixels
// high.
TEST_F(AboutHelpScreensTest, TheQuestionsSheetOpensEachAnswerAndNamesNoProduct)
{
    show<HelpSupportScreen>(600, 800);
    shown("helpFaqs")->click();
    HelpFaqSheet* sheet = nullptr;
    // The wait covers both steps, the sheet coming into being and being shown. The pointer is set
    // inside the condition and used from here on.
    ASSERT_TRUE(test::waitUntil([&] { return (sheet = screen->findChild<HelpFaqSheet*>()) && sheet->isVisible(); }));
    EXPECT_EQ(test::labelText(sheet, "helpFaqTitle"), "Frequently Asked Questions");
    ASSERT_EQ(sheet->questions().size(), 5);
    EXPECT_EQ(sheet->questions()[2]->text(), "How do I backup my data?");
    EXPECT_EQ(sheet->answers()[2]->text(), "Go to More → Backup. Connect your cloud drive account and tap \"Backup Now\".");
    QStringList texts;
    // The words are taken from the table that holds them, so an answer that is still folded is
    // checked too.
    for (const HelpFaq& faq : helpFaqs())
        texts << QString::fromUtf8(faq.question) << QString::fromUtf8(faq.answer);
    expectNoProductNamed(texts, "questions");

    for (int i = 0; i < 5; ++i) {
        // Looked at before its own click but after those of the questions above it, so opening one
        // answer must not open a later one.
        EXPECT_FALSE(sheet->answers()[i]->isVisible()) << i;
        sheet->questions()[i]->click();
        test::settle();
        EXPECT_TRUE(sheet->answers()[i]->isVisible()) << i;
    }
    // Also shows that answers stay open side by side. Had opening the others folded the first,
    // this click would unfold it and the check below would fail.
    sheet->questions()[0]->click();
    test::settle();
    EXPECT_FALSE(sheet->answers()[0]->isVisible()) << "a second tap folds the answer";

    // It opens at 60 % of the window and the handle takes it no higher than 90 %.
    EXPECT_NEAR(sheet->panel()->height(), 0.6 * sheet->height(), 2);
    // The press lands ten pixels below the panel's upper edge, in the middle, where the handle
    // takes hold.
    QTest::mousePress(sheet->panel(), Qt::LeftButton, {}, QPoint(sheet->panel()->width() / 2, 10));
    // Drags far past the limit on purpose. In a sheet 800 high, going from 60 % to 90 % is a rise
    // of 240 pixels, and this asks for 610, so the height must stop at its upper bound.
    QTest::mouseMove(sheet->panel(), QPoint(sheet->panel()->width() / 2, -600));
    QTest::mouseRelease(sheet->panel(), Qt::LeftButton, {}, QPoint(sheet->panel()->width() / 2, -600));
    test::settle();
    EXPECT_DOUBLE_EQ(sheet->heightShare(), HelpFaqSheet::kTallestHeight);
    EXPECT_NEAR(sheet->panel()->height(), 0.9 * sheet->height(), 2);
    // The lower bound: 0.1 is lifted to the height the sheet opens at, so it can be made taller
    // than that but never shorter.
    sheet->setHeightShare(0.1);
    EXPECT_DOUBLE_EQ(sheet->heightShare(), HelpFaqSheet::kOpenHeight);
    sheet->reject();
    test::settle();
}

// The pages' own texts are English as written in every language; the desktop frame around the
// Help page is the app's and speaks the chosen one.
TEST_F(AboutHelpScreensTest, InUrduThePagesKeepTheirEnglishAndTheFrameSpeaksUrdu)
{
    setAllSettings();
    test::chooseLanguage(QStringLiteral("ur"));
    auto& help = show<HelpSupportScreen>(1366, 768);
    // At 1366 the width is past the frame's threshold. The test stops here if there is no frame,
    // since the next line reads its header.
    ASSERT_TRUE(help.frame()->isFramed());
    EXPECT_EQ(help.frame()->header()->titleLabel()->text(), QString::fromUtf8("مدد اور کسٹمر سپورٹ"));
    EXPECT_EQ(test::namedChild<AboutLinkTile>(screen.get(), "helpChat")->title(), "Chat with support");
    // The layout still turns right to left, although the page's own words stay English.
    EXPECT_EQ(help.layoutDirection(), Qt::RightToLeft);
    show<AboutUsScreen>(400, 800);
    EXPECT_EQ(test::labelText(screen.get(), "aboutVersion"), "Version 9.5.0");
}

TEST_F(AboutHelpScreensTest, PicturesAtDesktopAndPhoneWidth)
{
    // Every optional control has its address, so the pictures show both pages in full.
    setAllSettings();
    static constexpr Look english[] = {{"en_phone", false, false, 400, 800}, {"en_desktop", false, false, 1366, 768}, {"en_dark_phone", true, false, 400, 800}};
    static constexpr Look urdu[] = {{"ur_phone", false, true, 400, 800}, {"ur_desktop", false, true, 1366, 768}};
    // Prepares the third set of pictures: it opens the sheet over the page and hands back the
    // sheet. The first answer is unfolded so that open and folded questions are both seen.
    auto faqs = [](QWidget& page) -> QWidget* {
        HelpFaqSheet* sheet = HelpFaqSheet::open(&page);
        sheet->questions()[0]->click();
        test::settle();
        return sheet;
    };
    // Urdu comes last and stays chosen when the loop ends; TearDown puts English back.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        test::chooseLanguage(language);
        // The two lists differ in length, three looks and two, and so in type. Spans give both
        // branches one type, and the static arrays behind them outlive the loop.
        const std::span<const Look> looks = language == QLatin1String("en") ? std::span<const Look>(english) : std::span<const Look>(urdu);
        renderLooks("about_us", [] { return new AboutUsScreen; }, {}, looks);
        renderLooks("help_support", [] { return new HelpSupportScreen; }, {}, looks);
        renderLooks("help_faqs", [] { return new HelpSupportScreen; }, faqs, looks);
    }
}

} // namespace
} // namespace tv
