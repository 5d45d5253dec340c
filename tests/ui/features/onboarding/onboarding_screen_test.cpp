/*
 * Drives the introduction from its first slide to the sign-in through the buttons, the dots and
 * swipes, then checks the slides' layout and typeface and renders their pictures. The paging tests
 * open the screen through the router, act on its widgets, and wait for the pager to come to rest
 * before they compare the counter, the buttons and the colours. Finishing is seen in two shared
 * places: the router's location, and the stored flag that the fixture clears before each test. The
 * layout direction is shared too, so the test that changes it puts it back.
 */
#include "core/routing/router_provider.h"
#include "core/services/preferences.h"
#include "core/widgets/router_view.h"
#include "features/onboarding/models/onboarding_slide.h"
#include "features/onboarding/screens/onboarding_pages.h"
#include "features/onboarding/screens/onboarding_screen.h"
#include "features/onboarding/state/onboarding_clocks.h"
#include "features/onboarding/state/onboarding_seen.h"
#include "features/onboarding/widgets/onboarding_slide_body.h"
#include "features/onboarding/widgets/page_dots.h"
#include "features/onboarding/widgets/slide_pager.h"
#include "features/onboarding/widgets/stage_card_shell.h"
#include "support/test_paths.h"
#include "ui/features/screen_test.h"

#include <QtCore/QDir>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

class OnboardingScreenTest : public test::ScreenTest {
protected:
    static void SetUpTestSuite()
    {
        // The application registers the bundled fonts at start; the test does the same for this
        // screen's typeface.
        const QDir fonts(test::binDir() + QStringLiteral("/data/fonts"));
        // If the pattern matches no file, nothing is registered here and the typeface test fails
        // when it looks for the family.
        for (const QString& f : fonts.entryList({QStringLiteral("PlusJakartaSans-*.woff2")}, QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(f));
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        Preferences::instance().remove(kOnboardingSeenKey); // a first start
        registerOnboardingPages();
    }

    // The screen as the router shows it, at a phone's size.
    OnboardingScreen* open(RouterView& view)
    {
        // The size is set before the route is opened, so the screen is first laid out at 400 by
        // 800. A page of another type gives a recorded failure and a null result; callers assert
        // on it, as a fatal assertion cannot stand in a function that returns a value.
        view.resize(400, 800);
        view.show();
        routerProvider().go("/onboarding");
        auto* screen = qobject_cast<OnboardingScreen*>(view.currentPage());
        EXPECT_TRUE(screen);
        test::settle();
        return screen;
    }
    static QString counter(QWidget& s) { return s.findChild<QLabel*>("pageCounter")->text(); }
    static QPushButton* next(QWidget& s) { return s.findChild<QPushButton*>("nextButton"); }
    static QToolButton* back(QWidget& s) { return s.findChild<QToolButton*>("backButton"); }
    static bool settledOn(OnboardingScreen& s, int slide)
    {
        return test::waitUntil([&] { return s.currentSlide() == slide && !s.pager().isAnimating(); });
    }
    // Empty means nothing is stored. EXPECT_FALSE on it therefore asks that no value exists, and a
    // stored false would fail; comparing with true asks for a stored true.
    static std::optional<bool> seenFlag() { return Preferences::instance().getBool(kOnboardingSeenKey); }
    // A drag across the pager by a share of its width (negative: towards the left edge).
    static void drag(SlidePager& pager, double share)
    {
        // On a pager 400 px wide a share of -0.6 goes from x 200 to x -40, with moves at 140, 80,
        // 20 and -40.
        const QPoint from(pager.width() / 2, pager.height() / 2);
        const QPoint to = from + QPoint(int(share * pager.width()), 0);
        QTest::mousePress(&pager, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(&pager, from + (to - from) * i / 4);
        QTest::mouseRelease(&pager, Qt::LeftButton, {}, to);
    }
};

TEST_F(OnboardingScreenTest, NextPagesThroughTheSlidesAndGetStartedFinishes)
{
    RouterView view(routerProvider());
    OnboardingScreen* screen = open(view);
    ASSERT_TRUE(screen);
    for (int slide = 0; slide < OnboardingSlides::kCount; ++slide) {
        SCOPED_TRACE(slide);
        ASSERT_TRUE(settledOn(*screen, slide));
        const bool last = slide == OnboardingSlides::kCount - 1;
        // The counter starts at 1 while slides start at 0, and the total is written out as 5: a
        // change of kCount needs this text changed too.
        EXPECT_EQ(counter(*screen), QStringLiteral("%1 / 5").arg(slide + 1));
        EXPECT_EQ(back(*screen)->isHidden(), slide == 0) << "no way back from the first slide";
        EXPECT_EQ(next(*screen)->text(), last ? "Get Started" : "Next");
        EXPECT_FALSE(screen->findChild<QPushButton*>("skipButton")->isHidden()) << "Skip is on every slide";
        EXPECT_FALSE(seenFlag()) << "nothing is stored before the end";
        EXPECT_EQ(routerProvider().location(), "/onboarding");
        // On the last slide this same click finishes the introduction, so the screen is not
        // touched after it.
        QTest::mouseClick(next(*screen), Qt::LeftButton);
    }
    EXPECT_EQ(routerProvider().location(), "/login");
    EXPECT_EQ(seenFlag(), true);
    EXPECT_EQ(routerProvider().stack().size(), 1) << "the sign-in replaces the introduction";
}

TEST_F(OnboardingScreenTest, BackAndTheDotsPageWhileSkipFinishesFromAnySlide)
{
    struct Row {
        int skipFrom;
    };
    // First, middle and last slide. Skip stores the flag in each round, so each round removes it
    // again.
    for (const Row row : {Row{0}, Row{2}, Row{4}}) {
        SCOPED_TRACE(row.skipFrom);
        Preferences::instance().remove(kOnboardingSeenKey);
        RouterView view(routerProvider());
        OnboardingScreen* screen = open(view);
        ASSERT_TRUE(screen);
        auto* dots = screen->findChild<PageDots*>();
        const auto tapDot = [&](int i) { QTest::mouseClick(dots, Qt::LeftButton, {}, dots->dotRects()[i].center().toPoint()); };
        tapDot(row.skipFrom);
        ASSERT_TRUE(settledOn(*screen, row.skipFrom));
        tapDot(row.skipFrom);
        test::settle();
        EXPECT_EQ(screen->currentSlide(), row.skipFrom) << "the current dot leaves the slide where it is";
        EXPECT_FALSE(screen->pager().isAnimating());
        // Back is hidden on the first slide, so the step back and forth needs a slide before it:
        // from 2 it goes to 1 and returns to 2.
        if (row.skipFrom > 0) {
            QTest::mouseClick(back(*screen), Qt::LeftButton);
            ASSERT_TRUE(settledOn(*screen, row.skipFrom - 1));
            QTest::mouseClick(next(*screen), Qt::LeftButton);
            ASSERT_TRUE(settledOn(*screen, row.skipFrom));
        }
        QTest::mouseClick(screen->findChild<QPushButton*>("skipButton"), Qt::LeftButton);
        EXPECT_EQ(routerProvider().location(), "/login");
        EXPECT_EQ(seenFlag(), true);
    }
}

TEST_F(OnboardingScreenTest, ASwipeChangesWhatTheButtonsChange)
{
    struct Row {
        const char* what;
        Qt::LayoutDirection direction;
        double share;
        int slide;
    };
    // Half the width decides: a share of 0.6 turns the slide and 0.3 springs back. A drag to the
    // right from slide 0 has nowhere to go in a left-to-right layout, yet leads to slide 1 in a
    // right-to-left one.
    const Row rows[] = {
        {"past halfway to the left", Qt::LeftToRight, -0.6, 1},
        {"short of halfway", Qt::LeftToRight, -0.3, 0},
        {"towards the start", Qt::LeftToRight, 0.6, 0},
        {"right to left reads the other way", Qt::RightToLeft, 0.6, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        qApp->setLayoutDirection(row.direction);
        RouterView view(routerProvider());
        OnboardingScreen* screen = open(view);
        ASSERT_TRUE(screen);
        const QColor firstStart = OnboardingSlides::at(0).gradientStart;
        drag(screen->pager(), row.share);
        ASSERT_TRUE(settledOn(*screen, row.slide));
        const OnboardingSlideSpec& shown = OnboardingSlides::at(row.slide);
        EXPECT_EQ(counter(*screen), QStringLiteral("%1 / 5").arg(row.slide + 1));
        EXPECT_EQ(back(*screen)->isHidden(), row.slide == 0);
        EXPECT_EQ(screen->findChild<PageDots*>()->current(), row.slide);
        EXPECT_TRUE(test::waitUntil([&] { return screen->backgroundColours() == std::pair(shown.gradientStart, shown.gradientEnd); }))
            << "the background blends to the slide's own colours";
        // Guards the check above: if the two slides began with the same colour, the blend would be
        // harder to tell from no change.
        EXPECT_EQ(shown.gradientStart == firstStart, row.slide == 0);
    }
    qApp->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(OnboardingScreenTest, ASlideIsCompactOnlyBelow560PixelsOfHeight)
{
    OnboardingClocks clocks;
    struct Row {
        int height;
        bool compact;
        int stage;
    };
    // 560 is still the full layout and 559 the compact one. The two far heights show that the
    // stage keeps its 265 or 215 px and does not grow or shrink with the body.
    for (const Row row : {Row{560, false, 265}, Row{559, true, 215}, Row{900, false, 265}, Row{420, true, 215}}) {
        SCOPED_TRACE(row.height);
        OnboardingSlideBody body(0, OnboardingSlides::at(0), clocks);
        body.resize(400, row.height);
        body.show();
        test::settle();
        EXPECT_EQ(body.isCompact(), row.compact);
        EXPECT_EQ(body.stageHeight(), row.stage);
    }
}

TEST_F(OnboardingScreenTest, EachSlideShowsItsCardAndWordsInTheIntroductionsTypeface)
{
    EXPECT_TRUE(QFontDatabase::families().contains(kOnboardingFontFamily)) << "the bundled typeface loads";
    OnboardingScreen screen;
    screen.resize(1366, 768);
    screen.show();
    const char* cards[] = {"ledgerLiveCard", "posScannerCard", "profitChartCard", "multiDeviceBridgeCard", "brandShieldCard"};
    for (int i = 0; i < OnboardingSlides::kCount; ++i) {
        SCOPED_TRACE(i);
        QWidget* page = screen.pager().page(i);
        auto* body = qobject_cast<OnboardingSlideBody*>(page);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->stage()->objectName(), cards[i]);
        EXPECT_EQ(body->stage()->outlineColour(), OnboardingSlides::at(i).lightAccent);
        EXPECT_EQ(page->findChild<QLabel*>("slideTag")->text(), OnboardingSlides::at(i).tagLine);
        EXPECT_EQ(page->findChild<QLabel*>("slideTitle")->accessibleName(), OnboardingSlides::at(i).title);
        QStringList bullets;
        for (QLabel* b : page->findChildren<QLabel*>("bulletText"))
            bullets << b->text();
        EXPECT_EQ(bullets, OnboardingSlides::at(i).bullets);
        // QFontInfo tells the font Qt really found, where the label's own font would repeat the
        // family asked for, so a fallback is caught.
        EXPECT_EQ(QFontInfo(page->findChild<QLabel*>("slideTitle")->font()).family(), kOnboardingFontFamily);
    }
}

TEST_F(OnboardingScreenTest, WithoutAPreferenceStoreTheUserStillReachesTheSignIn)
{
    // The preference file cannot be written: a folder stands where it would be.
    const QString file = Preferences::instance().filePath();
    // The file goes first, since mkpath cannot make a folder where a file stands.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    RouterView view(routerProvider());
    OnboardingScreen* screen = open(view);
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->findChild<QPushButton*>("skipButton"), Qt::LeftButton);
    EXPECT_EQ(routerProvider().location(), "/login");
}

TEST_F(OnboardingScreenTest, Pictures)
{
    for (int slide = 0; slide < OnboardingSlides::kCount; ++slide) {
        renderLooks(QStringLiteral("onboarding_slide%1").arg(slide + 1), [] { return new OnboardingScreen; }, [&](QWidget& w) -> QWidget* {
            auto& screen = static_cast<OnboardingScreen&>(w);
            // Frozen clocks and ended animations keep the picture the same from run to run. The
            // cast holds because the factory passed above makes an OnboardingScreen.
            screen.clocks().freeze(0.3, 0.6);
            screen.pager().jumpTo(slide);
            screen.finishAnimations();
            test::settle();
            return nullptr;
        }, kWindowLooks);
    }
    // A short window: the compact slide.
    OnboardingScreen screen;
    // The limit of 560 px is measured on the slide's body, so a window of 600 px can show the
    // compact slide once the rest of the screen has taken its share.
    screen.clocks().freeze(0.3, 0.6);
    screen.resize(400, 600);
    screen.show();
    test::settle();
    test::expectSoundLayout("onboarding_slide1_compact", screen);
    test::renderPng(screen, "onboarding_slide1_compact", 400, 600);
}

} // namespace
} // namespace tv
