// The business logo's local places and cleared mark, what a sign-out empties, and the logo the
// reports draw. The backend is not configured here, so every cloud step fails and the inline
// forms are used.
#include "features/business/services/business_logo_storage.h"

#include "core/documents/report_logo_cache.h"
#include "core/offline/connectivity_service.h"
#include "core/services/app_reset_service.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "support/fake_clock.h"
#include "support/media_test.h"
#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>

#include <functional>

namespace tv {
namespace {

using test::encode;
using test::flat;
using BusinessLogoStorageTest = test::MediaTest;

TEST_F(BusinessLogoStorageTest, LogoPlacesAndTheClearedMark)
{
    auto& logos = BusinessLogoStorage::instance();
    const QString uri = media_paths::dataUri("image/jpeg", encode(flat(10, 10), "JPEG"));
    test::run(logos.cacheLogoLocally("biz1", " " + uri + " "));
    EXPECT_EQ(logos.getLogo("biz1"), uri);
    EXPECT_EQ(prefs().getString("biz_logo_biz1"), uri);
    EXPECT_TRUE(logos.getLogoBytesSync("biz1").has_value());

    prefs().setValue("biz_logo_cleared_biz2", false);
    prefs().setValue("biz_logo_biz2", "data:image/png;base64,AA==");
    prefs().setValue("active_business_logo_cached", "x");
    test::run(logos.clearLogo("biz1"));
    EXPECT_TRUE(logos.isClearedSync("biz1"));
    EXPECT_FALSE(logos.getLogo("biz1"));
    EXPECT_FALSE(prefs().contains("biz_logo_biz1"));
    EXPECT_EQ(prefs().getBool("biz_logo_cleared_biz1"), true);
    EXPECT_FALSE(prefs().contains("active_business_logo_cached"));

    // The next start reads the marks back; a false mark is not a mark.
    restartApp();
    auto& again = BusinessLogoStorage::instance();
    test::run(again.init());
    EXPECT_TRUE(again.isClearedSync("biz1"));
    EXPECT_FALSE(again.isClearedSync("biz2"));
    EXPECT_EQ(again.getLogo("biz2"), "data:image/png;base64,AA==");
    EXPECT_TRUE(test::run(again.isCleared("biz1")));
    test::run(again.syncWithCloud("biz1"));
    EXPECT_FALSE(again.getLogo("biz1"));

    // A new logo lifts the mark.
    test::run(again.cacheLogoLocally("biz1", uri));
    EXPECT_FALSE(again.isClearedSync("biz1"));
    EXPECT_FALSE(prefs().contains("biz_logo_cleared_biz1"));
    EXPECT_EQ(again.getLogo("biz1"), uri);
}

// The logos belong to the account: a switch between its businesses keeps them in memory, a
// sign-out empties memory (the preference copies stay for the next start).
TEST_F(BusinessLogoStorageTest, ASignOutEmptiesTheLogosInMemoryAndASwitchKeepsThem)
{
    struct Case {
        const char* name;
        std::function<void()> reset;
        bool kept;
    };
    const Case cases[] = {
        {"business switch", [] { AppResetService::instance().resetAllProvidersForBusinessSwitch(); }, true},
        {"sign-out", [] { AppResetService::instance().clearAllAppData(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        auto& logos = BusinessLogoStorage::instance();
        test::run(logos.init("biz1"));
        test::run(logos.clearLogo("biz1"));
        ASSERT_TRUE(logos.isLoaded());
        ASSERT_TRUE(logos.isClearedSync("biz1"));

        c.reset();
        test::settle();
        EXPECT_EQ(logos.isLoaded(), c.kept);
        EXPECT_EQ(logos.isClearedSync("biz1"), c.kept);
        EXPECT_EQ(logos.activeBusinessId().has_value(), c.kept);
        EXPECT_EQ(prefs().getBool("biz_logo_cleared_biz1"), true) << "the stored mark stays";
    }
}

// A report's cache that is given only the active business asks the logos kept here.
TEST_F(BusinessLogoStorageTest, ReportsDrawTheLogoKeptHereAndNoneOnceItIsCleared)
{
    auto& logos = BusinessLogoStorage::instance();
    const QByteArray jpeg = encode(flat(10, 10), "JPEG");
    test::run(logos.cacheLogoLocally("biz1", media_paths::dataUri("image/jpeg", jpeg)));
    ReportLogoCache cache({.activeBusinessId = []() -> QCoro::Task<QString> { co_return QStringLiteral("biz1"); }});

    EXPECT_EQ(test::run(cache.prepareActiveBusinessLogo()), jpeg);
    test::run(logos.clearLogo("biz1"));
    EXPECT_EQ(test::run(cache.prepareActiveBusinessLogo()), std::nullopt) << "a cleared logo is not drawn";
    EXPECT_EQ(cache.cachedBusinessId(), "biz1");
}

} // namespace
} // namespace tv
