#include "server_fixture.h"

namespace tv::test {
namespace {

class StorageTest : public ServerTest {};

TEST_F(StorageTest, RoundTripAndAccessByBusiness)
{
    Owner a = newOwner("Ali");
    Owner b = newOwner("Khalid");
    const QString path = "/storage/v1/object/attachments/retail_sync/" + a.businessId + "/pos_settings.json";
    const QByteArray doc = R"({"theme":"modern"})";
    auto up = httpCall("POST", harness->baseUrl() + path, doc, headers(a.accessToken, {{"Content-Type", "application/json"}, {"x-upsert", "true"}}));
    ASSERT_EQ(up.status, 200) << up.body.toStdString();
    EXPECT_EQ(up.json().object().value("Key").toString(), "attachments/retail_sync/" + a.businessId + "/pos_settings.json");

    const auto down = httpCall("GET", harness->baseUrl() + path, {}, headers(a.accessToken));
    EXPECT_EQ(down.status, 200);
    EXPECT_EQ(down.body, doc);

    EXPECT_EQ(httpCall("GET", harness->baseUrl() + path, {}, headers(b.accessToken)).status, 403);
    EXPECT_EQ(httpCall("POST", harness->baseUrl() + path, "{}", headers(b.accessToken, {{"x-upsert", "true"}})).status, 403);
    EXPECT_EQ(httpCall("DELETE", harness->baseUrl() + path, {}, headers(b.accessToken)).status, 403);
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + path, {}, headers()).status, 401);
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + "/storage/v1/object/public/attachments/retail_sync/" + a.businessId + "/pos_settings.json", {}, headers()).status, 404)
        << "business documents are never public";

    EXPECT_EQ(httpCall("POST", harness->baseUrl() + path, "{}", headers(a.accessToken)).status, 409) << "no overwrite without x-upsert";
    EXPECT_EQ(httpCall("DELETE", harness->baseUrl() + path, {}, headers(a.accessToken)).status, 200);
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + path, {}, headers(a.accessToken)).status, 404);
}

TEST_F(StorageTest, PublicMediaAndOwnership)
{
    Owner a = newOwner("Ali");
    Owner b = newOwner("Khalid");
    const QString name = "tv_media/customers/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg";
    ASSERT_EQ(httpCall("POST", harness->baseUrl() + "/storage/v1/object/attachments/" + name, "JPEGDATA",
                       headers(a.accessToken, {{"Content-Type", "image/jpeg"}})).status,
              200);
    const auto pub = httpCall("GET", harness->baseUrl() + "/storage/v1/object/public/attachments/" + name, {}, headers());
    EXPECT_EQ(pub.status, 200);
    EXPECT_EQ(pub.body, "JPEGDATA");
    EXPECT_EQ(httpCall("PUT", harness->baseUrl() + "/storage/v1/object/attachments/" + name, "EVIL", headers(b.accessToken)).status, 403)
        << "another account cannot replace it";
    EXPECT_EQ(httpCall("DELETE", harness->baseUrl() + "/storage/v1/object/attachments/" + name, {}, headers(b.accessToken)).status, 403);
}

TEST_F(StorageTest, PathsNeverLeaveTheBucket)
{
    Owner a = newOwner("Ali");
    const char* bad[] = {"tv_media/../../../etc/passwd", "tv_media//x", "tv_media/a%5Cb", "tv_media/x%00y"};
    for (const char* p : bad) {
        const int status = httpCall("POST", harness->baseUrl() + "/storage/v1/object/attachments/" + QString::fromLatin1(p), "x", headers(a.accessToken)).status;
        EXPECT_TRUE(status == 400 || status == 404) << p << " -> " << status;
    }
    EXPECT_EQ(httpCall("POST", harness->baseUrl() + "/storage/v1/object/other_bucket/tv_media/x", "x", headers(a.accessToken)).status, 404);
}

} // namespace
} // namespace tv::test
