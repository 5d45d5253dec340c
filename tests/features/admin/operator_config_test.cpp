// The operator's configuration as the home reads it: banners and announcements from documents
// that older consoles wrote with other spellings, and the device's copy that the next start shows.
#include "core/services/preferences.h"
#include "features/admin/state/admin_notifier.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {
namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Each row feeds one document to fromJson and checks only the fields it is about. The row's name
// goes into the trace, so a failure tells which spelling broke.
TEST(OperatorBannerTest, EverySpellingAndDefaultIsRead)
{
    struct Case {
        const char* name;
        const char* json;
        std::function<void(const AdminDashboardBanner&)> check;
    };
    const Case cases[] = {
        {"defaults", "{}",
         [](const AdminDashboardBanner& b) {
             // A banner with neither id nor title gets B_0; the last row relies on this when it
             // expects a titled banner to get another id.
             EXPECT_EQ(b.id, "B_0");
             EXPECT_EQ(b.buttonText, "Explore");
             EXPECT_EQ(b.buttonLink, "/reports");
             EXPECT_FALSE(b.active);
             EXPECT_EQ(b.colorCode, 0xFF2563EBu);
             EXPECT_EQ(b.bannerType, "image");
             EXPECT_FALSE(b.hasImage());
         }},
        {"snake case keys", R"({"button_text":"Go","button_link":"/pos","color_code":"4283215696","desktop_image_url":"  https://a/b.png  ","banner_type":"text"})",
         [](const AdminDashboardBanner& b) {
             EXPECT_EQ(b.buttonText, "Go");
             EXPECT_EQ(b.buttonLink, "/pos");
             // The colour arrives as text and is above 2147483647, the largest signed 32-bit
             // number, so it has to be read into a wider or unsigned type. In hex it is
             // 0xFF4CAF50.
             EXPECT_EQ(b.colorCode, 4283215696u);
             EXPECT_EQ(b.desktopImageUrl, "https://a/b.png");
             EXPECT_EQ(b.bannerType, "text");
             // The desktop image alone is enough for hasImage(), and its address has lost the
             // blanks around it.
             EXPECT_TRUE(b.hasImage());
         }},
        {"camel case wins over snake case", R"({"buttonText":"A","button_text":"B"})",
         [](const AdminDashboardBanner& b) { EXPECT_EQ(b.buttonText, "A"); }},
        {"isActive counts", R"({"isActive":true})", [](const AdminDashboardBanner& b) { EXPECT_TRUE(b.active); }},
        {"a real colour number is cut", R"({"colorCode":4294901760.9})",
         [](const AdminDashboardBanner& b) { EXPECT_EQ(b.colorCode, 0xFFFF0000u); }},
        {"an unreadable colour is blue", R"({"colorCode":"red"})",
         [](const AdminDashboardBanner& b) { EXPECT_EQ(b.colorCode, 0xFF2563EBu); }},
        {"blank images are none", R"({"imageUrl":"   ","mobile_image_url":""})",
         [](const AdminDashboardBanner& b) {
             EXPECT_FALSE(b.imageUrl);
             EXPECT_FALSE(b.mobileImageUrl);
             EXPECT_FALSE(b.hasImage());
         }},
        {"an id from the title", R"({"title":"Eid Sale"})",
         [](const AdminDashboardBanner& b) {
             EXPECT_TRUE(b.id.startsWith("B_"));
             // The document is parsed a second time because the id must depend on the title alone.
             // An id that changed with each reading would make the same banner look new every
             // time.
             EXPECT_EQ(b.id, AdminDashboardBanner::fromJson(object(R"({"title":"Eid Sale"})")).id) << "the same title, the same id";
             EXPECT_NE(b.id, "B_0");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(AdminDashboardBanner::fromJson(object(c.json)));
    }
}

TEST(OperatorAnnouncementTest, EverySpellingAndDefaultIsRead)
{
    const AdminAnnouncement plain = AdminAnnouncement::fromJson(object(R"({"title":"Hello","createdAt":"2026-12-01T10:00:00Z"})"));
    // Without an id, one is built from the title and the date's text just as the document wrote
    // it, joined by underscores.
    EXPECT_EQ(plain.id, "ANN_Hello_2026-12-01T10:00:00Z");
    EXPECT_EQ(plain.type, "info");
    EXPECT_EQ(plain.targetPlatform, "all");
    EXPECT_EQ(plain.badgeText, "Announcement");
    EXPECT_FALSE(plain.active);
    // Button text stays unset here, whereas a banner without one falls back to "Explore".
    EXPECT_FALSE(plain.buttonText);
    EXPECT_EQ(plain.createdAt, QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));

    // Mixes camel case and snake case keys in one document and puts numbers where texts belong, so
    // the conversions are tested side by side.
    const AdminAnnouncement other = AdminAnnouncement::fromJson(object(
        R"({"id":7,"message":12,"image_url":" x ","actionButtonText":"Open","actionButtonLink":"/pos","active":true,"target_platform":"desktop","created_at":"not a date"})"));
    EXPECT_EQ(other.id, "7") << "a number where a text belongs is taken as its text";
    EXPECT_EQ(other.message, "12");
    EXPECT_TRUE(other.hasImage());
    EXPECT_EQ(other.buttonText, "Open");
    EXPECT_EQ(other.buttonLink, "/pos");
    EXPECT_TRUE(other.active);
    EXPECT_EQ(other.targetPlatform, "desktop");
    // Only validity is checked, because this test sets no clock and the moment of reading can't be
    // named exactly.
    EXPECT_TRUE(other.createdAt.isValid()) << "an unreadable date is the time of reading";

    // Four entries go in and the number and the bare text drop out, which leaves "a" and "b" in
    // their order. So list[1] is "b", though it stood fourth.
    const auto list = AdminAnnouncement::listFromJson(QJsonArray{QJsonObject{{"title", "a"}}, 3, "text", QJsonObject{{"title", "b"}}});
    ASSERT_EQ(list.size(), 2) << "entries that are not objects are skipped";
    EXPECT_EQ(list[1].title, "b");
}

class OperatorConfigTest : public test::AppTest {};

// Three stages share one device: a full document, a partial one, then a restart. The partial
// document changes only the maintenance flag, so the restart can show that the copy holds the
// merged result and not just the last document received.
TEST_F(OperatorConfigTest, ADocumentIsPublishedKeptAndShownAtTheNextStart)
{
    AdminNotifier& admin = adminProvider();
    admin.applyConfigMap(object(R"({"maintenance_mode":true,"broadcast_message":"Closed on Friday",
        "banners":[{"id":"b1","title":"Eid","active":true}],"announcements":[{"id":"a1","title":"New","active":true}]})"));
    EXPECT_TRUE(admin.state().maintenanceMode);
    EXPECT_EQ(admin.state().broadcastMessage, "Closed on Friday");
    ASSERT_EQ(admin.state().banners.size(), 1);
    ASSERT_EQ(admin.state().announcements.size(), 1);

    // A document without lists keeps the lists, here and in the device's copy.
    admin.applyConfigMap(object(R"({"maintenance_mode":false})"));
    EXPECT_FALSE(admin.state().maintenanceMode);
    EXPECT_EQ(admin.state().banners.size(), 1);
    EXPECT_EQ(admin.state().announcements.size(), 1);

    // From here on the state is fetched again through adminProvider(); the reference taken before
    // the restart is not used any more. The cache is loaded first, so what is read next comes from
    // the device's copy and not from a document applied in this run.
    restartApp();
    test::run(AdminNotifier::preloadCache());
    const AdminState& started = adminProvider().state();
    EXPECT_FALSE(started.maintenanceMode);
    // Stops the test on an empty list, as the next line reads the first banner.
    ASSERT_EQ(started.banners.size(), 1) << "the next start shows the banners before the network answers";
    EXPECT_EQ(started.banners[0].id, "b1");
    EXPECT_EQ(started.announcements[0].id, "a1");
}

TEST_F(OperatorConfigTest, AnUnreadableCopyIsLoggedAndLeavesNothing)
{
    // Writes broken JSON straight under the cache's key, past applyConfigMap(), and loads it
    // before the state is first read. The state must then show its defaults: no banners and no
    // maintenance.
    Preferences::instance().setValue("cached_admin_system_config", "{not json");
    test::run(AdminNotifier::preloadCache());
    EXPECT_TRUE(adminProvider().state().banners.isEmpty());
    EXPECT_FALSE(adminProvider().state().maintenanceMode);
}

} // namespace
} // namespace tv
