/*
 * Covers how bucket and path become a storage URL, which of them are refused, and what an upload
 * and a download exchange with a server. The first test calls the static objectPath() alone; the
 * others point the shared client at a LoopbackHttpServer that records what arrives and answers
 * from its queue. A bad path gives a failed result or, from publicUrl(), an empty string.
 */
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "loopback_http_server.h"
#include "support/test_app.h"

namespace tv {
namespace {

TEST(BackendStorageTest, PathsAreEncodedSegmentBySegment)
{
    // Slashes stay as separators and the rest is encoded within each segment, so `#` and `?` can't
    // cut the path short. Letters outside ASCII are encoded as their UTF-8 bytes: ر becomes
    // %D8%B1.
    const std::pair<const char*, const char*> cases[] = {
        {"b1/p1.jpg", "/storage/v1/object/product-images/b1/p1.jpg"},
        {"b1/p 1/photo#2?.jpg", "/storage/v1/object/product-images/b1/p%201/photo%232%3F.jpg"},
        {"b1/a+b%.png", "/storage/v1/object/product-images/b1/a%2Bb%25.png"},
        {"b1/رسید.png", "/storage/v1/object/product-images/b1/%D8%B1%D8%B3%DB%8C%D8%AF.png"},
    };
    for (const auto& [path, expected] : cases) {
        const auto r = BackendStorage::objectPath(QStringLiteral("product-images"), QString::fromUtf8(path));
        ASSERT_TRUE(r.ok()) << path;
        EXPECT_EQ(*r.value, QString::fromUtf8(expected)) << path;
    }
}

using BackendStorageClientTest = test::AppTest;

TEST_F(BackendStorageClientTest, PathsThatLeaveTheBucketAreNeverSent)
{
    test::LoopbackHttpServer server;
    auto& client = BackendClient::instance();
    test::run(client.initialize({server.url(), QStringLiteral("pk-test")}));
    // Paths are QString because one case holds a null character, at which a C string would end.
    // Refused are parent steps, a leading slash, backslashes, empty paths or segments, and a
    // bucket that is empty or contains a slash.
    const std::pair<const char*, QString> cases[] = {
        {"logos", QStringLiteral("../secrets")}, {"logos", QStringLiteral("b1/../../x")}, {"logos", QStringLiteral("/etc/passwd")},
        {"logos", QStringLiteral("b1\\x.png")},  {"logos", QStringLiteral("b1/x") + QChar(0) + ".png"},
        {"logos", QString()},                     {"logos", QStringLiteral("b1//x")}, {"logos", QStringLiteral("b1/")},
        {"logos/x", QStringLiteral("a.png")},     {"", QStringLiteral("a.png")},
    };
    for (const auto& [bucket, path] : cases) {
        const QString b = QString::fromUtf8(bucket);
        EXPECT_FALSE(test::run(client.storage().upload(b, path, "x", "image/png")).ok()) << path.toStdString();
        EXPECT_FALSE(test::run(client.storage().download(b, path)).ok()) << path.toStdString();
        EXPECT_FALSE(test::run(client.storage().remove(b, path)).ok()) << path.toStdString();
        EXPECT_TRUE(client.storage().publicUrl(b, path).isEmpty()) << path.toStdString();
    }
    // One check covers all ten cases with three calls each: a request that got out would be
    // recorded even though no reply is queued.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(BackendStorageClientTest, UploadSendsItsHeadersAndAnswersTheKey)
{
    test::LoopbackHttpServer server;
    auto& client = BackendClient::instance();
    test::run(client.initialize({server.url() + "/", QStringLiteral("pk-test")}));
    // Taken from the front, one per request, so they must stand in the order of the calls: the
    // upload's answer, then the download's bytes.
    server.replies = {{200, R"({"Key":"logos/b1/logo.png"})"}, {200, "PNGDATA"}};

    const auto key = test::run(client.storage().upload("logos", "b1/logo.png", "PNGDATA", "image/png", true));
    ASSERT_TRUE(key.ok()) << key.errorText().toStdString();
    EXPECT_EQ(*key.value, "logos/b1/logo.png");
    const auto bytes = test::run(client.storage().download("logos", "b1/logo.png"));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes.value, "PNGDATA");

    // The upload came first; the download is the second entry.
    const auto& sent = server.requests.first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/storage/v1/object/logos/b1/logo.png");
    EXPECT_EQ(sent.headers.value("x-upsert"), "true");
    EXPECT_EQ(sent.headers.value("content-type"), "image/png");
    EXPECT_EQ(sent.headers.value("cache-control"), "max-age=3600");
    EXPECT_EQ(sent.body, "PNGDATA");
    // Built without sending. Without upsert the header is still present and says "false".
    EXPECT_EQ(BackendStorage::uploadRequest("logos", "a.png", {}, "image/png", false, {}).header("x-upsert"), "false");
    EXPECT_EQ(client.storage().publicUrl("logos", "b1/logo 1.png"), server.url() + "/storage/v1/object/public/logos/b1/logo%201.png");
}

} // namespace
} // namespace tv
