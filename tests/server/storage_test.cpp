/*
 * Exercises the storage routes over real HTTP calls: what a signed-in owner may upload, read,
 * replace and delete, and which status each refusal carries. Each test makes its own accounts
 * through the fixture, sends requests to the harness's base URL with an account's token, and reads
 * back the status and body. The test of refused uploads also looks past HTTP, at the files under
 * the harness's data folder and at the storage.objects table. Within a test the order counts,
 * since later requests rely on the object an earlier upload left.
 */
#include "server_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace tv::test {
namespace {

class StorageTest : public ServerTest {};

TEST_F(StorageTest, RoundTripAndAccessByBusiness)
{
    Owner a = newOwner("Ali");
    Owner b = newOwner("Khalid");
    // The owner's business id is a segment of the path, and access follows it: the same URL
    // answers 200 to Ali and 403 to Khalid, whose business is another.
    const QString path = "/storage/v1/object/attachments/retail_sync/" + a.businessId + "/pos_settings.json";
    const QByteArray doc = R"({"theme":"modern"})";
    auto up = httpCall("POST", harness->baseUrl() + path, doc, headers(a.accessToken, {{"Content-Type", "application/json"}, {"x-upsert", "true"}}));
    ASSERT_EQ(up.status, 200) << up.body.toStdString();
    EXPECT_EQ(up.json().object().value("Key").toString(), "attachments/retail_sync/" + a.businessId + "/pos_settings.json");

    const auto down = httpCall("GET", harness->baseUrl() + path, {}, headers(a.accessToken));
    EXPECT_EQ(down.status, 200);
    EXPECT_EQ(down.body, doc);

    EXPECT_EQ(httpCall("GET", harness->baseUrl() + path, {}, headers(b.accessToken)).status, 403);
    // Sent with x-upsert so that the refusal can only be about ownership; without it the existing
    // object alone could answer 409, as it does for its owner below.
    EXPECT_EQ(httpCall("POST", harness->baseUrl() + path, "{}", headers(b.accessToken, {{"x-upsert", "true"}})).status, 403);
    EXPECT_EQ(httpCall("DELETE", harness->baseUrl() + path, {}, headers(b.accessToken)).status, 403);
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + path, {}, headers()).status, 401);
    // The object still exists at this point, so the 404 comes from the public route refusing the
    // path and not from a missing file. It must run before the owner's delete.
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
    // A random name keeps the upload clear of objects from other tests or runs; it is sent without
    // x-upsert, so a name already taken would answer 409.
    const QString name = "tv_media/customers/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg";
    ASSERT_EQ(httpCall("POST", harness->baseUrl() + "/storage/v1/object/attachments/" + name, "JPEGDATA",
                       headers(a.accessToken, {{"Content-Type", "image/jpeg"}})).status,
              200);
    // The same object is read with no token at all: under tv_media/customers the public route
    // serves it, unlike the retail_sync document above.
    const auto pub = httpCall("GET", harness->baseUrl() + "/storage/v1/object/public/attachments/" + name, {}, headers());
    EXPECT_EQ(pub.status, 200);
    EXPECT_EQ(pub.body, "JPEGDATA");
    EXPECT_EQ(httpCall("PUT", harness->baseUrl() + "/storage/v1/object/attachments/" + name, "EVIL", headers(b.accessToken)).status, 403)
        << "another account cannot replace it";
    EXPECT_EQ(httpCall("DELETE", harness->baseUrl() + "/storage/v1/object/attachments/" + name, {}, headers(b.accessToken)).status, 403);
}

// Nobody can stand where everybody's files go: a name of one segment, or a media folder itself.
TEST_F(StorageTest, NoObjectTakesTheNameOfTheAppsFolders)
{
    Owner a = newOwner("Ali");
    const auto put = [&](const QString& name) {
        return httpCall("POST", harness->baseUrl() + "/storage/v1/object/attachments/" + name, "x", headers(a.accessToken)).status;
    };
    // Counting segments is not enough: "tv_media/customers" has two, as "transactions/<uuid>.png"
    // has, yet the first is refused as a folder and the second accepted as a file in one.
    for (const char* squat : {"transactions", "tv_media", "tv_media/attachments", "tv_media/customers", "retail_sync"})
        EXPECT_EQ(put(QString::fromLatin1(squat)), 400) << squat;
    EXPECT_EQ(put("transactions/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".png"), 200);
    EXPECT_EQ(put("tv_media/attachments/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "_bill.pdf"), 200) << "someone else's files still go in";
}

// A row the database refuses leaves no file behind, and an object it would have replaced whole;
// what is stored is this server's alone.
TEST_F(StorageTest, ARefusedUploadLeavesNothingAndFilesAreOwnerOnly)
{
    Owner a = newOwner("Ali");
    const QString name = "tv_media/customers/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg";
    const QString url = harness->baseUrl() + "/storage/v1/object/attachments/" + name;
    // An object's place on disk is its bucket and name under the data folder's storage directory,
    // which lets the test check files without asking the server.
    const QString file = harness->dataDir() + "/storage/attachments/" + name;
    ASSERT_EQ(httpCall("POST", url, "FIRST", headers(a.accessToken)).status, 200);
    const auto modeOf = [](const QString& path) {
        // Qt also reports ReadUser, WriteUser and ExeUser for the current user. Masking them off
        // leaves the nine owner, group and other bits, so an exact comparison works.
        constexpr auto kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        return QFile::permissions(path) & kModeBits;
    };
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(modeOf(file), owner) << "0600";
    // A folder needs the execute bit to be entered, so the owner's 0600 gains 0100 and becomes
    // 0700.
    EXPECT_EQ(modeOf(QFileInfo(file).absolutePath()), owner | QFileDevice::ExeOwner) << "0700";
    EXPECT_EQ(modeOf(harness->dataDir()), owner | QFileDevice::ExeOwner);

    // The trigger makes the database refuse each insert or update of an object row, so the upload
    // fails at its row and not at its path or token.
    harness->sql("CREATE OR REPLACE FUNCTION storage.tv_test_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$BEGIN RAISE EXCEPTION 'refused'; END$$;"
                 "CREATE TRIGGER tv_test_refuse BEFORE INSERT OR UPDATE ON storage.objects FOR EACH ROW EXECUTE FUNCTION storage.tv_test_refuse();");
    const QString fresh = "tv_media/customers/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg";
    // The checks up to the DROP are EXPECT, not ASSERT: a failed one still lets the test go on and
    // remove the trigger, which would otherwise refuse later uploads.
    EXPECT_GE(httpCall("POST", harness->baseUrl() + "/storage/v1/object/attachments/" + fresh, "NEW", headers(a.accessToken)).status, 400);
    EXPECT_FALSE(QFileInfo::exists(harness->dataDir() + "/storage/attachments/" + fresh)) << "no file without its row";
    EXPECT_GE(httpCall("PUT", url, "SECOND", headers(a.accessToken, {{"x-upsert", "true"}})).status, 400);
    // The trigger goes first, because PostgreSQL will not drop a function that a trigger still
    // uses.
    harness->sql("DROP TRIGGER tv_test_refuse ON storage.objects; DROP FUNCTION storage.tv_test_refuse();");
    EXPECT_EQ(httpCall("GET", url, {}, headers(a.accessToken)).body, "FIRST") << "the earlier object stays whole";
    // With a stored "<uuid>.jpg", a leftover such as "<uuid>.jpg.tmp" fails the check, while the
    // object itself and files with other beginnings pass.
    for (const QString& left : QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(left == QFileInfo(file).fileName() || !left.startsWith(QFileInfo(file).fileName())) << "a temporary file stays: " << left.toStdString();
}

TEST_F(StorageTest, PathsNeverLeaveTheBucket)
{
    Owner a = newOwner("Ali");
    // In turn: climbing out with "..", an empty segment, an escaped backslash and an escaped NUL.
    // The last two stay percent-encoded here, since a raw NUL would end the C string early.
    const char* bad[] = {"tv_media/../../../etc/passwd", "tv_media//x", "tv_media/a%5Cb", "tv_media/x%00y"};
    for (const char* p : bad) {
        const int status = httpCall("POST", harness->baseUrl() + "/storage/v1/object/attachments/" + QString::fromLatin1(p), "x", headers(a.accessToken)).status;
        EXPECT_TRUE(status == 400 || status == 404) << p << " -> " << status;
    }
    EXPECT_EQ(httpCall("POST", harness->baseUrl() + "/storage/v1/object/other_bucket/tv_media/x", "x", headers(a.accessToken)).status, 404);
}

} // namespace
} // namespace tv::test
