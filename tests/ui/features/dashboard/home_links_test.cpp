// Where the operator's links lead: a route of the app is pushed on top of the home, a web page
// goes to the system's handler, and nothing else (scripts, files, other schemes) is acted on.
#include "mobile_home_fixture.h"

#include "core/utils/notice_log.h"
#include "features/dashboard/services/home_links.h"
#include "features/dashboard/widgets/mobile_home_banner_slider.h"

#include <QtTest/QTest>

namespace tv {
namespace {

// Adds no members to HomeTest; the tests get their own suite name, while the clock, the registered
// pages and the banner helpers are inherited.
class HomeLinksTest : public test::HomeTest {};

// Runs each link through followHomeLink and checks its four traces: the returned flag, the
// router's location, the launcher's list and the notice log. The empty link is the one refusal
// that must leave no notice.
TEST_F(HomeLinksTest, OnlyRoutesAndWebPagesAreFollowed)
{
    const struct Case {
        const char* link;
        bool followed;
        const char* route;    // the location after, when a route
        const char* launched; // the address handed to the system, when a web page
        bool logged;
    } cases[] = {
        {"/reports", true, "/reports", nullptr, false},
        {"https://talvoro.pk/offers?id=7", true, nullptr, "https://talvoro.pk/offers?id=7", false},
        {"HTTP://Talvoro.pk/eid", true, nullptr, "http://talvoro.pk/eid", false},
        {"javascript:alert(document.cookie)", false, nullptr, nullptr, true},
        {"file:///etc/passwd", false, nullptr, nullptr, true},
        {"ftp://files.talvoro.pk/price-list.pdf", false, nullptr, nullptr, true},
        {"talvoro.pk/offers", false, nullptr, nullptr, true},
        {"https://", false, nullptr, nullptr, true},
        {"", false, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The router, launcher and log are shared between rows, so each row starts from the home
        // with both lists empty; otherwise an earlier row's launch or notice would be counted
        // again.
        routerProvider().go("/dashboard");
        test::fakeUrlLauncher().launched.clear();
        notice_log::clear();
        EXPECT_EQ(followHomeLink(QString::fromLatin1(c.link)), c.followed);
        test::settle();
        EXPECT_EQ(routerProvider().location(), c.route ? QString::fromLatin1(c.route) : QStringLiteral("/dashboard"));
        if (c.route) {
            // Two entries mean the home is still underneath, so going back returns to it.
            EXPECT_EQ(routerProvider().stack().size(), 2) << "pushed on top";
        }
        if (c.launched) {
            // Stops here when the list is empty, since first() needs an element.
            ASSERT_EQ(test::fakeUrlLauncher().launched.size(), 1);
            // QUrl lower-cases the scheme and host while parsing, which is why the row typed in
            // capitals matches its lower-case address.
            EXPECT_EQ(test::fakeUrlLauncher().launched.first(), QUrl(QString::fromLatin1(c.launched)));
        } else {
            EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty());
        }
        EXPECT_EQ(notice_log::withPrefix("Home link ignored: ").size(), c.logged ? 1 : 0);
    }
}

TEST_F(HomeLinksTest, ATapOnABannerFollowsItsLink)
{
    // Both banners carry a wide picture so that both qualify as pages; they differ in where they
    // lead.
    configure({{"banners", QJsonArray{banner("b1", true, pictureAddress(Qt::blue), {}, "/reports"),
                                      banner("b2", true, pictureAddress(Qt::red), {}, "javascript:alert(1)")}}});
    routerProvider().go("/dashboard");
    openHome(400);
    MobileHomeBannerSlider* slider = mobile().bannerSlider();
    ASSERT_TRUE(slider->isVisible());
    // Half the width and 40 pixels down lies on the picture, as the slider is at least 180 tall.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, 40));
    EXPECT_TRUE(test::waitUntil([] { return routerProvider().location() == "/reports"; }));

    routerProvider().go("/dashboard");
    test::settle();
    slider->goToPage(1, false);
    // Cleared just before the second tap, so the single notice expected below belongs to it.
    notice_log::clear();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, 40));
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/dashboard");
    EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty());
    EXPECT_EQ(notice_log::withPrefix("Home link ignored: ").size(), 1);
}

} // namespace
} // namespace tv
