// What storage serves and keeps: public objects only as images or PDF documents, bytes within the
// account's quota and the upload limit, removals that say when nothing went, and paths the file
// system cannot hold refused as bad requests.
#include "server_fixture.h"

#include <QtCore/QFile>

namespace tv::test {
namespace {

// Each test sends uploads, reads and removals to the storage server over HTTP and checks the
// status of the answer, and where it matters the headers, the database row or the file on disk.
// Uploads go through one helper that puts them under the attachments bucket, with a fresh random
// name wherever an earlier object could get in the way. The quota tests restart the server with
// small limits before the test and without them afterwards, so the other tests run under the
// server's usual settings.
QString mediaName(const QString& extension)
{
    return "tv_media/customers/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + extension;
}

class StorageLimitsTest : public ServerTest {
protected:
    QString objectUrl(const QString& name) const { return harness->baseUrl() + "/storage/v1/object/attachments/" + name; }

    // Without upsert the upload asks for a new object; a test that means to write over a stored
    // name has to pass true.
    HttpAnswer store(const QString& name, const QByteArray& bytes, const QString& token, const QByteArray& type = "application/octet-stream",
                     bool upsert = false)
    {
        return httpCall("POST", objectUrl(name), bytes, headers(token, {{"Content-Type", type}, {"x-upsert", upsert ? "true" : "false"}}));
    }
};

TEST_F(StorageLimitsTest, PublicObjectsAreServedOnlyAsImagesOrDocuments)
{
    Owner a = newOwner("Ali");
    struct TypeCase {
        QByteArray stored;
        QByteArray served;
    };
    // Parameters after the semicolon are dropped before the type is judged: "image/png;
    // charset=binary" is served as image/png, while "text/html; x=image/png" stays text/html and
    // falls back to octet-stream. SVG falls back too, so an image/ prefix alone is not enough.
    const TypeCase cases[] = {
        {"image/jpeg", "image/jpeg"},
        {"image/png; charset=binary", "image/png"},
        {"application/pdf", "application/pdf"},
        {"text/html", "application/octet-stream"},
        {"image/svg+xml", "application/octet-stream"},
        {"application/javascript", "application/octet-stream"},
        {"text/html; x=image/png", "application/octet-stream"},
    };
    for (const TypeCase& c : cases) {
        const QString name = mediaName(".bin");
        // The body is the same script in each case, so the served type can only follow from the
        // declared one, not from the bytes.
        ASSERT_EQ(store(name, "<script>alert(1)</script>", a.accessToken, c.stored).status, 200) << c.stored.toStdString();
        const auto pub = httpCall("GET", harness->baseUrl() + "/storage/v1/object/public/attachments/" + name);
        EXPECT_EQ(pub.status, 200);
        EXPECT_EQ(pub.header("Content-Type"), c.served) << c.stored.toStdString();
        EXPECT_EQ(pub.header("X-Content-Type-Options"), "nosniff") << c.stored.toStdString();
    }
    // The account's own reads keep the stored type, never sniffed either.
    const QString doc = "retail_sync/" + a.businessId + "/pos_settings.json";
    ASSERT_EQ(store(doc, "{}", a.accessToken, "application/json").status, 200);
    const auto own = httpCall("GET", objectUrl(doc), {}, headers(a.accessToken));
    EXPECT_EQ(own.header("Content-Type"), "application/json");
    EXPECT_EQ(own.header("X-Content-Type-Options"), "nosniff");
}

class StorageQuotaTest : public StorageLimitsTest {
protected:
    // The base set-up runs first because the restart needs its harness. A failed restart is fatal
    // here, so the test body never runs under the wrong limits.
    void SetUp() override
    {
        StorageLimitsTest::SetUp();
        QString why;
        ASSERT_TRUE(harness->restartServer({"--storage-quota", "64K", "--storage-upload-limit", "32K"}, &why)) << why.toStdString();
    }
    // GoogleTest runs this even when the body stopped at a failed ASSERT, so the small limits
    // don't reach the tests that follow.
    void TearDown() override
    {
        QString why;
        EXPECT_TRUE(harness->restartServer({}, &why)) << why.toStdString();
    }
};

TEST_F(StorageQuotaTest, EachAccountKeepsWithinItsQuotaAndEachUploadWithinTheLimit)
{
    Owner a = newOwner("Ali");
    Owner b = newOwner("Khalid");
    const QByteArray kib30(30 * 1024, 'x');
    const QString first = mediaName(".jpg");
    const QString second = mediaName(".jpg");

    // The account still holds nothing, so 33 KiB would fit the 64K quota: only the 32K upload
    // limit can refuse it.
    const auto tooLarge = store(mediaName(".jpg"), QByteArray(33 * 1024, 'x'), a.accessToken);
    EXPECT_EQ(tooLarge.status, 413) << tooLarge.body.toStdString();
    ASSERT_EQ(store(first, kib30, a.accessToken).status, 200);
    ASSERT_EQ(store(second, kib30, a.accessToken).status, 200);
    const auto full = store(mediaName(".jpg"), kib30, a.accessToken);
    EXPECT_EQ(full.status, 413) << "60 KiB kept, 30 more would pass 64: " << full.body.toStdString();
    // Replacing 30 KiB with 30 KiB leaves 60 in use; counting old and new together would give 90
    // and a 413.
    EXPECT_EQ(store(first, kib30, a.accessToken, "image/jpeg", true).status, 200) << "a replaced object is counted once";
    EXPECT_EQ(store(mediaName(".jpg"), kib30, b.accessToken).status, 200) << "another account has its own quota";

    ASSERT_EQ(httpCall("DELETE", objectUrl(second), {}, headers(a.accessToken)).status, 200);
    // 30 KiB are left after the removal, so this makes 60 again. It also shows that the refused
    // upload was not counted.
    EXPECT_EQ(store(mediaName(".jpg"), kib30, a.accessToken).status, 200) << "a removal gives the space back";
}

TEST_F(StorageLimitsTest, ARemovalThatRemovesNothingSaysSo)
{
    Owner a = newOwner("Ali");
    const QString folder = "tv_media/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString inside = folder + "/photo.jpg";
    ASSERT_EQ(store(inside, "JPEG", a.accessToken, "image/jpeg").status, 200);

    struct RemoveCase {
        const char* what;
        QString name;
        int status;
    };
    // The order matters: the folder is tried while the photo is inside it, and the third row's 200
    // proves that the photo survived. The fourth row gets 404 because the third removed it.
    const RemoveCase cases[] = {
        {"a folder is no object", folder, 404},
        {"an object never stored", folder + "/other.jpg", 404},
        {"the object", inside, 200},
        {"the object once more", inside, 404},
    };
    for (const RemoveCase& c : cases) {
        const auto answer = httpCall("DELETE", objectUrl(c.name), {}, headers(a.accessToken));
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body.toStdString();
    }
    EXPECT_EQ(harness->sql("SELECT count(*) FROM storage.objects WHERE name = '" + inside + "'"), "0");
    EXPECT_FALSE(QFile::exists(harness->dataDir() + "/storage/attachments/" + inside));
}

TEST_F(StorageLimitsTest, PathsTheFileSystemCannotHoldAreBadRequests)
{
    Owner a = newOwner("Ali");
    const QString longest = "tv_media/items/" + QString(255, QLatin1Char('n'));
    ASSERT_EQ(store(longest, "x", a.accessToken).status, 200) << "255 bytes fit in one name";
    // This object has to exist for the case below that uses it as a folder. The name is fixed, so
    // upsert lets a copy that is already there be replaced.
    ASSERT_EQ(store("tv_media/items/plain.jpg", "x", a.accessToken, "image/jpeg", true).status, 200);

    struct PathCase {
        const char* what;
        QByteArray method;
        QString name;
    };
    const QString tooLong = "tv_media/items/" + QString(256, QLatin1Char('n'));
    // Only 128 characters, so a limit counted in characters instead of bytes would let it through.
    const QString wideLetters = "tv_media/items/" + QString(128, QChar(0x0646)); // 256 bytes of UTF-8
    // In the whole-path case each part is 250 bytes and fits by itself, but five of them with
    // their slashes and the prefix come to 1263.
    const PathCase cases[] = {
        {"a 256-byte name", "POST", tooLong},
        {"a 256-byte name, read", "GET", tooLong},
        {"a 256-byte name, removed", "DELETE", tooLong},
        {"a 256-byte name in two-byte letters", "POST", wideLetters},
        {"a 256-byte folder", "POST", tooLong + "/photo.jpg"},
        {"a whole path past 1024 bytes", "POST", "tv_media/" + QStringList(5, QString(250, QLatin1Char('n'))).join('/')},
        {"a path through a stored object", "POST", "tv_media/items/plain.jpg/inner.jpg"},
        {"a folder of objects", "POST", "tv_media"},
    };
    for (const PathCase& c : cases) {
        const auto answer = httpCall(c.method, objectUrl(c.name), c.method == "POST" ? QByteArray("x") : QByteArray(), headers(a.accessToken));
        EXPECT_EQ(answer.status, 400) << c.what << ": " << answer.body.toStdString();
    }
    // The server still answers after all the refused paths.
    EXPECT_EQ(call("GET", "/health").status, 200);
}

} // namespace
} // namespace tv::test
