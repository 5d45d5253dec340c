/*
 * Builds the state a home test needs and takes it down again in a safe order. A test normally
 * passes JSON made by the static helpers to configure, calls openHome, then reaches the phone
 * layout through mobile(). The configuration goes to the application's provider and not to the
 * screen, so it can be applied before the home opens or while it is showing. Time comes from the
 * fixture's own clock, installed for the length of each test.
 */
#pragma once
// The home's tests: a signed-in shop on a clock that moves when told, the application's pages
// registered, the operator's configuration put in as the backend would send it.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "features/admin/state/admin_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/dashboard/services/mobile_home_rules.h"
#include "features/dashboard/widgets/mobile_home_view.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtGui/QImage>

namespace tv::test {

class HomeTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Clock::setInstance(&clock);
        registerPages();
        fakeConnectivity().set(false);
    }
    void TearDown() override
    {
        // The screen goes first, while the clock it was built under is still installed, and
        // settling lets pending work finish before that clock is withdrawn.
        screen.reset();
        settle();
        // The installed pointer refers to a member of this fixture, so it must be withdrawn before
        // the fixture is destroyed.
        Clock::setInstance(nullptr);
        ScreenTest::TearDown();
    }

    // The home at this size, shown and laid out.
    DashboardScreen& openHome(int width, int height = 800)
    {
        screen = std::make_unique<DashboardScreen>();
        screen->resize(width, height);
        screen->show();
        settle();
        settleLayout();
        return *screen;
    }
    // Call openHome first, as the view belongs to the current screen.
    MobileHomeView& mobile()
    {
        EXPECT_TRUE(screen && screen->mobileHome());
        return *screen->mobileHome();
    }

    static void configure(const QJsonObject& document) { adminProvider().applyConfigMap(document); }
    // The id doubles as the title. A null picture leaves its key out, while an empty or blank
    // string is written as given, so tests can tell a missing key from a blank value.
    static QJsonObject banner(const QString& id, bool active, const QString& desktopImage, const QString& mobileImage = {},
                              const QString& link = QStringLiteral("/reports"))
    {
        QJsonObject b{{"id", id}, {"title", id}, {"active", active}, {"buttonLink", link}};
        if (!desktopImage.isNull())
            b.insert("desktopImageUrl", desktopImage);
        if (!mobileImage.isNull())
            b.insert("mobileImageUrl", mobileImage);
        return b;
    }
    static QJsonObject announcement(const QString& id, const QString& target, const QString& title = QStringLiteral("Eid offer"),
                                    const QString& message = QStringLiteral("Half price on SMS packs."))
    {
        return QJsonObject{{"id", id}, {"title", title}, {"message", message}, {"active", true}, {"targetPlatform", target}};
    }
    // A small picture as a data address.
    static QString pictureAddress(QColor colour, QSize size = QSize(64, 20))
    {
        // The picture travels inside the address itself, so no file or server is needed to load
        // it.
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngBytes(colour, size).toBase64());
    }
    static QByteArray pngBytes(QColor colour, QSize size = QSize(64, 20))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Declared before the screen, so it is destroyed after it.
    FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime)};
    std::unique_ptr<DashboardScreen> screen;
};

} // namespace tv::test
