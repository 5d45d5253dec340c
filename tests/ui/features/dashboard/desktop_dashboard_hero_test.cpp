// The desktop home's top block: which of the operator's banners a wide screen shows, the
// slider's height for its width, its paging by the timer, the arrows and the dots, the text
// cards' rules, and the default card when no banner is for the desktop.
#include "core/widgets/elided_label.h"
#include "desktop_dashboard_fixture.h"
#include "features/admin/state/admin_notifier.h"
#include "features/dashboard/widgets/desktop_hero_banner.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Builds banners in code, hands them to a DesktopHeroBanner and checks which ones it takes, how
// high it stands and how it moves between them. The filter, the picture address and the height are
// static rules, tested without a widget; the other tests go through openHero() or the whole home.
// A move takes time, so a test calls waitStill() before it reads shownPage(), which knows a page
// only once it fills the slider. banner() takes its addresses in the order desktop, phone,
// general, and leaves the button's text and route at their defaults.
AdminDashboardBanner banner(const char* id, bool active = true, std::optional<QString> desktop = {}, std::optional<QString> mobile = {},
                            std::optional<QString> general = {})
{
    AdminDashboardBanner b;
    b.id = QString::fromUtf8(id);
    b.title = QStringLiteral("Title ") + b.id;
    b.active = active;
    b.desktopImageUrl = std::move(desktop);
    b.mobileImageUrl = std::move(mobile);
    b.imageUrl = std::move(general);
    return b;
}

// Reduced to ids, one comparison checks both which banners are kept and their order.
QStringList ids(const QList<AdminDashboardBanner>& banners)
{
    QStringList out;
    for (const AdminDashboardBanner& b : banners)
        out << b.id;
    return out;
}

class DesktopDashboardHeroTest : public test::DesktopDashboardTest {
protected:
    // The banners are set before the hero is sized and shown, so the first layout already has its
    // pages. The caller owns the hero.
    std::unique_ptr<DesktopHeroBanner> openHero(const QList<AdminDashboardBanner>& banners, int width = 1100)
    {
        auto hero = std::make_unique<DesktopHeroBanner>();
        hero->setBanners(banners);
        hero->resize(width, 400);
        hero->show();
        test::settle();
        test::settleLayout();
        return hero;
    }
    // A failed wait ends only this helper, not the test that called it; the checks after it still
    // run and fail on their own.
    static void waitStill(DesktopHeroBanner& hero)
    {
        ASSERT_TRUE(test::waitUntil([&hero] { return !hero.isMoving(); }));
        test::settle();
    }
    // Returns the number in the page's object name, so "banner_2" gives 2, or -1 when no visible
    // page fills the slider exactly, as halfway through a move.
    static int shownPage(const DesktopHeroBanner& hero)
    {
        int shown = -1;
        const QList<QWidget*> pages = hero.slider()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^banner_")),
                                                                           Qt::FindDirectChildrenOnly);
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i]->isVisible() && pages[i]->geometry() == hero.slider()->rect())
                shown = pages[i]->objectName().mid(int(qstrlen("banner_"))).toInt();
        return shown;
    }
};

TEST_F(DesktopDashboardHeroTest, WhichBannersAWideScreenShows)
{
    const QString web = QStringLiteral("https://cdn.example.pk/b.png");
    const QList<AdminDashboardBanner> all = {
        banner("off", false),                       // not active
        banner("text"),                             // no picture: a text card
        banner("wide", true, web, web),             // a wide picture beside a phone one
        banner("phone", true, {}, web),             // a phone picture only
        banner("general", true, {}, {}, web),       // the general picture only
        banner("blank", true, QStringLiteral("  "), {}, {}),
        banner("offWide", false, web),
    };
    // "off" and "offWide" go for being inactive, "phone" because a phone picture is all it has.
    // "blank" stays: its desktop address is only spaces, but it has no phone picture either.
    EXPECT_EQ(ids(DesktopHeroBanner::visibleBanners(all)), QStringList({"text", "wide", "general", "blank"}));

    struct Row {
        AdminDashboardBanner b;
        const char* address;
    };
    // An empty address means no picture for a wide screen. "phoneToo" shows that the general
    // picture is passed over when a phone picture stands beside it, while "general" alone uses it;
    // spaces around an address are cut.
    const Row rows[] = {
        {banner("text"), ""},
        {banner("wide", true, QStringLiteral(" https://a/wide.png "), web), "https://a/wide.png"},
        {banner("phoneToo", true, {}, web, QStringLiteral("https://a/general.png")), ""},
        {banner("general", true, {}, {}, QStringLiteral(" data:image/png;base64,AAAA")), "data:image/png;base64,AAAA"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.b.id.toStdString());
        EXPECT_EQ(DesktopHeroBanner::desktopImageAddress(r.b), QString::fromUtf8(r.address));
    }
}

TEST_F(DesktopDashboardHeroTest, TheSlidersHeightFollowsItsWidth)
{
    // The heights fit a ratio of 1200 to 380, kept between 180 and 440. A width of 1000 gives
    // 316.7, rounded to 317; 400 would give 126.7 and gets 180; 2000 would give 633 and gets 440.
    const std::pair<int, int> rows[] = {{1000, 317}, {400, 180}, {2000, 440}, {568, 180}, {1390, 440}, {1200, 380}};
    for (auto [width, high] : rows) {
        SCOPED_TRACE(width);
        EXPECT_EQ(DesktopHeroBanner::sliderHeight(width), high);
    }
    auto hero = openHero({banner("0")}, 1000);
    EXPECT_EQ(hero->slider()->height(), 317);
}

TEST_F(DesktopDashboardHeroTest, NoBannerForTheDesktopShowsTheDefaultCardWithTodaysSales)
{
    const QString web = QStringLiteral("https://cdn.example.pk/b.png");
    // Neither banner passes the filter, one for being inactive and one for its phone picture, so
    // the list is not empty but nothing is left to show.
    auto hero = openHero({banner("off", false), banner("phone", true, {}, web)});
    EXPECT_TRUE(hero->showsDefaultCard());
    EXPECT_TRUE(hero->defaultCard()->isVisible());
    EXPECT_FALSE(hero->slider()->isVisible());
    EXPECT_EQ(hero->defaultCard()->height(), 135);
    // 5,000 against 4,000 is 1,000 more, a quarter of yesterday's, which reads 25.0%.
    hero->setTodaySales(QStringLiteral("Rs."), Money::fromRupees(5000), Money::fromRupees(4000));
    EXPECT_EQ(test::namedChild<ElidedLabel>(hero.get(), "heroTodaySales")->fullText(), "Rs. 5,000");
    EXPECT_EQ(test::namedChild<ElidedLabel>(hero.get(), "heroTodayCompare")->fullText(), "\u2191 25.0% vs yesterday");
    EXPECT_EQ(test::namedChild<ElidedLabel>(hero.get(), "heroHeadline")->fullText(), "Grow Your Business with Talvoro");
}

TEST_F(DesktopDashboardHeroTest, OneBannerStandsStill)
{
    auto hero = openHero({banner("0")});
    EXPECT_FALSE(hero->showsDefaultCard());
    EXPECT_FALSE(hero->previousArrow()->isVisible());
    EXPECT_FALSE(hero->nextArrow()->isVisible());
    EXPECT_TRUE(hero->dots().isEmpty());
    // Both ways of moving on are called directly: with one page they must do nothing, not slide
    // the page round to itself.
    hero->pagingTick();
    hero->showNext();
    EXPECT_FALSE(hero->isMoving());
    EXPECT_EQ(hero->currentPage(), 0);
    EXPECT_EQ(shownPage(*hero), 0);
}

TEST_F(DesktopDashboardHeroTest, ThreeBannersPageThemselvesAndTheArrowsWrapAround)
{
    auto hero = openHero({banner("0"), banner("1"), banner("2")});
    EXPECT_TRUE(hero->previousArrow()->isVisible());
    EXPECT_TRUE(hero->nextArrow()->isVisible());
    ASSERT_EQ(hero->dots().size(), 3);
    EXPECT_GT(hero->dots()[0]->width(), hero->dots()[1]->width()) << "the current dot is the wide one";
    EXPECT_TRUE(hero->pagingTimer()->isActive());
    EXPECT_EQ(hero->pagingTimer()->interval(), 5000);

    // The ticks are called by hand, which spares the test the timer's five seconds; the third one
    // wraps from the last page to the first.
    for (int expected : {1, 2, 0}) {
        SCOPED_TRACE(expected);
        hero->pagingTick();
        EXPECT_TRUE(hero->isMoving());
        waitStill(*hero);
        EXPECT_EQ(hero->currentPage(), expected);
        EXPECT_EQ(shownPage(*hero), expected);
    }
    // From the first, back goes to the last; from the last, on goes to the first.
    hero->previousArrow()->click();
    waitStill(*hero);
    EXPECT_EQ(hero->currentPage(), 2);
    hero->nextArrow()->click();
    waitStill(*hero);
    EXPECT_EQ(hero->currentPage(), 0);
    // A dot leads straight to its own page, here from the first to the second, and the wide dot
    // must move with it.
    hero->dots()[1]->click();
    waitStill(*hero);
    EXPECT_EQ(hero->currentPage(), 1);
    EXPECT_EQ(shownPage(*hero), 1);
    EXPECT_GT(hero->dots()[1]->width(), hero->dots()[0]->width());

    // A new configuration with the same banners keeps the page.
    hero->setBanners({banner("0"), banner("1"), banner("2")});
    EXPECT_EQ(hero->currentPage(), 1);
}

TEST_F(DesktopDashboardHeroTest, TextCards)
{
    AdminDashboardBanner untitled = banner("0");
    // Only the title is cleared. "Explore" and "/reports" below are what a banner gets when
    // nothing sets its button.
    untitled.title.clear();
    untitled.colorCode = 0;
    AdminDashboardBanner buttonless = banner("1");
    buttonless.buttonText.clear();
    auto hero = openHero({untitled});
    EXPECT_EQ(test::namedChild<ElidedLabel>(hero->slider(), "bannerTitle")->fullText(), "Talvoro Desktop Edition");
    ASSERT_NE(test::namedChild<QPushButton>(hero->slider(), "bannerButton"), nullptr);
    EXPECT_EQ(test::namedChild<QPushButton>(hero->slider(), "bannerButton")->text(), "Explore");

    // The button leads to the banner's route, pushed on top of the home.
    routerProvider().go(QStringLiteral("/dashboard"));
    test::settle();
    test::namedChild<QPushButton>(hero->slider(), "bannerButton")->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/reports");
    EXPECT_EQ(routerProvider().stack().size(), 2);

    // Nothing settles between this and the check, so the old card's button must be out of the
    // slider as soon as setBanners() returns.
    hero->setBanners({buttonless});
    EXPECT_EQ(test::namedChild<QPushButton>(hero->slider(), "bannerButton"), nullptr);
}

TEST_F(DesktopDashboardHeroTest, TheHomeShowsTheOperatorsBannersAsTheyChange)
{
    // The home is opened first, with the default card showing, so what follows tests a change that
    // reaches an open page.
    auto view = openView();
    EXPECT_TRUE(view->hero()->showsDefaultCard());
    QJsonArray banners;
    for (int i = 0; i < 3; ++i)
        banners.append(QJsonObject{{"id", QString::number(i)}, {"title", QStringLiteral("Offer %1").arg(i)}, {"active", true}});
    adminProvider().applyConfigMap(QJsonObject{{"banners", banners}});
    test::settle();
    EXPECT_FALSE(view->hero()->showsDefaultCard());
    EXPECT_EQ(view->hero()->pageCount(), 3);
    // The height is compared with the rule for the hero's real width, as the page's layout decides
    // how wide it is.
    EXPECT_EQ(view->hero()->slider()->height(), DesktopHeroBanner::sliderHeight(view->hero()->width()));
}

} // namespace
} // namespace tv
