// The banner at the top of the window: a newer one replaces an earlier one, it closes by itself
// after 5 s, a tap takes it away before the caller's action runs, and it fits the window at
// desktop and phone widths, in Urdu too.
#include "core/routing/router_provider.h"
#include "core/widgets/router_view.h"
#include "features/notifications/widgets/in_app_notification_banner.h"
#include "l10n/locale_notifier.h"
#include "support/fake_clock.h"
#include "support/render_png.h"
#include "support/test_app.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv::test {
namespace {

class InAppBannerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new RouterView(routerProvider(), window.get()));
        window->resize(1366, 768);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        settle();
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    static QString shownTitle()
    {
        QWidget* b = InAppNotificationBanner::current();
        auto* t = b ? b->findChild<QLabel*>("bannerTitle") : nullptr;
        return t ? t->toolTip().isEmpty() ? t->text() : t->toolTip() : QString();
    }
    FakeClock clock;
    std::unique_ptr<QWidget> window;
};

TEST_F(InAppBannerTest, ANewerBannerReplacesTheEarlierAndStaysItsFullFiveSeconds)
{
    InAppNotificationBanner::show("Eid Offer", "20% off on all items", {});
    QPointer<QWidget> first = InAppNotificationBanner::current();
    ASSERT_TRUE(first);
    clock.advance(std::chrono::seconds(3));
    InAppNotificationBanner::show("Stock day", "Count your shelves tonight", {});
    settle();
    EXPECT_FALSE(first) << "the earlier banner is still there";
    ASSERT_TRUE(InAppNotificationBanner::current());
    EXPECT_EQ(window->findChildren<QWidget*>("inAppNotificationBanner").size(), 1);
    // The first one's timer, due now, leaves the second alone.
    clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(InAppNotificationBanner::current());
    clock.advance(std::chrono::milliseconds(2999));
    EXPECT_TRUE(InAppNotificationBanner::current());
    clock.advance(std::chrono::milliseconds(1));
    settle();
    EXPECT_FALSE(InAppNotificationBanner::current());
    EXPECT_TRUE(window->findChildren<QWidget*>("inAppNotificationBanner").isEmpty());
}

TEST_F(InAppBannerTest, ATapTakesTheBannerAwayThenRunsTheCallersAction)
{
    bool bannerGoneWhenRun = false;
    int runs = 0;
    InAppNotificationBanner::show("Eid Offer", "20% off", [&] {
        ++runs;
        bannerGoneWhenRun = InAppNotificationBanner::current() == nullptr;
    });
    QWidget* banner = InAppNotificationBanner::current();
    ASSERT_TRUE(banner);
    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 10000);
    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(40, banner->height() / 2));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(bannerGoneWhenRun);
    clock.advance(std::chrono::seconds(6));
    EXPECT_EQ(runs, 1);
}

TEST_F(InAppBannerTest, WithoutTheAppWindowNothingIsShown)
{
    window->hide();
    InAppNotificationBanner::show("Eid Offer", "20% off", {});
    EXPECT_FALSE(InAppNotificationBanner::current());
}

TEST_F(InAppBannerTest, FitsTheWindowAtDesktopAndPhoneWidthsInEnglishAndUrdu)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool urdu;
        QString chip;
    };
    const QList<Case> cases{{"desktop_en", 1366, 768, false, "Just now"},
                            {"phone_en", 400, 800, false, "Just now"},
                            {"desktop_ur", 1366, 768, true, QString::fromUtf8("ابھی ابھی")},
                            {"phone_ur", 400, 800, true, QString::fromUtf8("ابھی ابھی")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(localeProvider().setLocale(c.urdu ? QStringLiteral("ur") : QStringLiteral("en")));
        qApp->setLayoutDirection(c.urdu ? Qt::RightToLeft : Qt::LeftToRight);
        window->resize(c.width, c.height);
        InAppNotificationBanner::show("Eid Mubarak from Talvoro",
                                      "All shops get 20% off on the yearly plan this week. Renew from More, then Plans, before Friday "
                                      "night to keep the offer; it ends at midnight.",
                                      {});
        QWidget* banner = InAppNotificationBanner::current();
        ASSERT_TRUE(banner);
        QTRY_VERIFY_WITH_TIMEOUT(banner->pos().y() == 12, 10000);
        const QRect r = banner->geometry();
        EXPECT_GE(r.left(), 0);
        EXPECT_LE(r.right(), c.width - 1);
        EXPECT_LE(r.height(), 140) << "the body takes at most two lines";
        auto* chip = banner->findChild<QLabel*>("bannerJustNow");
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->text(), c.chip);
        auto* title = banner->findChild<QLabel*>("bannerTitle");
        auto* close = banner->findChild<QWidget*>("bannerClose");
        ASSERT_TRUE(title && close);
        const QRect chipBox(chip->mapTo(banner, QPoint()), chip->size());
        const QRect titleBox(title->mapTo(banner, QPoint()), title->size());
        const QRect closeBox(close->mapTo(banner, QPoint()), close->size());
        EXPECT_FALSE(chipBox.intersects(titleBox));
        EXPECT_FALSE(chipBox.intersects(closeBox));
        EXPECT_TRUE(banner->rect().contains(closeBox));
        // Mirrored in Urdu: the close button sits at the start of the reading side.
        EXPECT_EQ(closeBox.center().x() < banner->width() / 2, c.urdu);
        renderPng(*window, QStringLiteral("in_app_banner_") + c.name, c.width, c.height);
    }
    qApp->setLayoutDirection(Qt::LeftToRight);
}

} // namespace
} // namespace tv::test
