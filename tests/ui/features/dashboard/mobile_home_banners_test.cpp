// The operator's banners on the phone home: which qualify, how tall the slider is, the dots, and
// the paging every five seconds that stops while the slider is not on show.
#include "mobile_home_fixture.h"

#include "features/dashboard/widgets/banner_image.h"
#include "features/dashboard/widgets/mobile_home_banner_slider.h"

namespace tv {
namespace {

class MobileHomeBannersTest : public test::HomeTest {
protected:
    // Looked up afresh on each call, so it stays right after a test replaces the screen. Needs
    // openHome first.
    MobileHomeBannerSlider& slider() { return *mobile().bannerSlider(); }
    // Moves the fixture's clock by exactly one paging interval, then settles so that a due page
    // turn has happened before the caller reads the slider.
    void fiveSeconds()
    {
        clock.advance(MobileHomeBannerSlider::kPageEvery);
        test::settle();
    }
};

TEST_F(MobileHomeBannersTest, OnlyActiveBannersWithWideArtworkQualify)
{
    const QString blue = pictureAddress(Qt::blue);
    const QString red = pictureAddress(Qt::red);
    // A null wide picture makes banner() leave that key out, so this one has nothing but the
    // general imageUrl, which must not qualify it.
    QJsonObject generalOnly = banner("general", true, QString());
    generalOnly.insert("imageUrl", blue);
    // Six go in and two come out: "phoneOnly" has only spaces for its wide picture, "off" is
    // inactive, and "general" and "text" have no wide picture at all.
    configure({{"banners", QJsonArray{banner("wide", true, blue), banner("phoneOnly", true, "   ", red), banner("off", false, blue),
                                      generalOnly, banner("text", true, QString()), banner("wideToo", true, "  " + red + "  ")}}});
    openHome(400);
    ASSERT_EQ(slider().count(), 2);
    QStringList addresses;
    for (BannerImage* page : slider().pages())
        addresses << page->address();
    EXPECT_EQ(addresses, (QStringList{blue, red})) << "the wide artwork, trimmed, in the configuration's order";
    EXPECT_TRUE(slider().isVisible());
    EXPECT_TRUE(slider().dots()->isVisible());

    // Applied while the home is open, so the slider has to drop its two pages and hide without
    // being rebuilt by the test.
    configure({{"banners", QJsonArray{banner("phoneOnly", true, QString(), red), banner("off", false, blue)}}});
    test::settle();
    EXPECT_EQ(slider().count(), 0);
    EXPECT_FALSE(slider().isVisible()) << "no banner, no room";
}

TEST_F(MobileHomeBannersTest, TheSliderIsAThirdOfTheWidthWithinItsBounds)
{
    configure({{"banners", QJsonArray{banner("wide", true, pictureAddress(Qt::blue))}}});
    // At 400 the height rests on the lower bound, 180, the same as for 100 below; 800 and 849 fall
    // between the bounds, where it grows with the width.
    for (const auto& [width, height] : {std::pair{400, 180}, std::pair{800, 242}, std::pair{849, 257}}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(mobile_home::bannerSliderHeight(width), height);
        // The configuration outlives the screen, so each new home finds the same banner.
        openHome(width);
        ASSERT_EQ(slider().pages().size(), 1);
        EXPECT_EQ(slider().pages().first()->height(), height);
        EXPECT_EQ(slider().pages().first()->width(), slider().width());
        // Without this, openHome would build the next screen before the old one is destroyed, and
        // two would exist for a moment.
        screen.reset();
    }
    EXPECT_EQ(mobile_home::bannerSliderHeight(5000), 456);
    EXPECT_EQ(mobile_home::bannerSliderHeight(100), 180);
}

TEST_F(MobileHomeBannersTest, ThreeBannersPageEveryFiveSecondsAndOneNeverMoves)
{
    configure({{"banners", QJsonArray{banner("one", true, pictureAddress(Qt::blue))}}});
    openHome(400);
    EXPECT_FALSE(slider().dots()->isVisible()) << "one banner: no dots";
    for (int i = 0; i < 3; ++i)
        fiveSeconds();
    EXPECT_EQ(slider().currentPage(), 0);

    configure({{"banners", QJsonArray{banner("one", true, pictureAddress(Qt::blue)), banner("two", true, pictureAddress(Qt::red)),
                                      banner("three", true, pictureAddress(Qt::green))}}});
    test::settle();
    // The starting page is recorded first, then four turns: 0, 1, 2, back to 0 after the last,
    // then 1.
    QList<int> pages{slider().currentPage()};
    for (int i = 0; i < 4; ++i) {
        fiveSeconds();
        pages << slider().currentPage();
    }
    EXPECT_EQ(pages, (QList<int>{0, 1, 2, 0, 1}));
    // At rest only the current page shows, filling the slider.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(MobileHomeBannerSlider::kSlideMs + 150));
    // The wait above has a condition that never holds, so it lasts the full slide time plus 150
    // ms; counting sooner could catch two pages in mid-slide.
    int shown = 0;
    for (BannerImage* page : slider().pages())
        if (page->isVisible()) {
            ++shown;
            EXPECT_EQ(page->geometry().topLeft(), QPoint(0, 0));
        }
    EXPECT_EQ(shown, 1);

    // The wide layout shows no slider: the timer leaves the page where it was.
    screen->resize(1366, 800);
    test::settle();
    fiveSeconds();
    fiveSeconds();
    // Two turns from page 1 would have ended on 0, so 1 shows that neither took place.
    EXPECT_EQ(slider().currentPage(), 1);
    screen->resize(400, 800);
    test::settle();
    fiveSeconds();
    // One interval gives one turn, 1 to 2. Making up the two missed turns as well would have come
    // round to 1 again.
    EXPECT_EQ(slider().currentPage(), 2) << "back on show, it pages on";
}

} // namespace
} // namespace tv
