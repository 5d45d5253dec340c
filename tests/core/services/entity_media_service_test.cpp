// Picture keys, the shrinking ladder, the device copies and their eviction, data URIs and the
// refusal of foreign paths and addresses. The backend is not configured here, so every cloud step
// fails and the inline forms are used.
#include "core/offline/connectivity_service.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "support/fake_clock.h"
#include "support/media_test.h"
#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace tv {
namespace {

// Checks the picture services from their pure rules up to what an upload leaves behind. The plain
// tests cover hashes, keys, compression and path rules; the MediaTest ones upload pictures and
// then look at memory, preferences and the mirror. Pictures from noise() compress badly and those
// from flat() easily, which is how a test steers the ladder to a rung, and decode() turns a result
// back into a picture to measure it.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same pixels, and so the same encoded sizes, on every run; the
    // ladder tests compare such sizes.
    QRandomGenerator random(42);
    // The OR sets the top byte of each pixel to 0xff, as Format_RGB32 expects.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

QImage decode(const QByteArray& bytes)
{
    // Unreadable bytes give a null image of size 0 x 0, which matches no expected size.
    return QImage::fromData(bytes, "JPEG");
}

using test::encode;
using test::flat;
using test::MediaTest;

TEST(MediaKeys, HashVectorsAndEntityKeys)
{
    // The expected hashes are fixed literals, so a change in the algorithm, or in how non-Latin
    // text is fed to it, shows up here.
    const struct {
        QString text;
        QString hash;
    } hashes[] = {{"abc", "7aigaz"}, {"", "ztntfp"}, {"a", "rrch7w"}, {"https://x.pk/a.jpg", "f86iwk"}, {u"دکان"_qs, "936dqo"}};
    for (const auto& row : hashes)
        EXPECT_EQ(EntityMediaService::urlHash(row.text), row.hash) << row.text.toStdString();

    EXPECT_EQ(EntityMediaService::entityKey(MediaKind::customer, "  c-17 "), "customers:c-17");
    EXPECT_EQ(EntityMediaService::entityKey(MediaKind::businessLogo, "b1"), "business_logos:b1");
    // After trimming, each character outside the plain set becomes one underscore: "ab/c..d é" has
    // a slash, two dots, a blank and an accented letter, giving "ab_c__d__".
    EXPECT_EQ(EntityMediaService::sanitizeId(" ab/c..d é "), "ab_c__d__");
    // An id of blanks alone would leave an empty name, so a fixed word takes its place.
    EXPECT_EQ(EntityMediaService::sanitizeId("   "), "item");
}

TEST(MediaCompression, LadderPicksTheFirstRungWithinTheLimit)
{
    // The longer side is brought down to 220 and the other follows: 300 x 900 becomes 73 x 220,
    // since 300 * 220 / 900 is 73.3. Smaller pictures are not enlarged. When no rung fits, as with
    // the limit of 10 bytes, the last one is returned instead of nothing.
    const struct {
        const char* name;
        QImage image;
        int limit;
        QSize size;
        int quality;
    } cases[] = {
        {"small flat stays its size", flat(100, 50), 30720, {100, 50}, 78},
        {"wide shrinks by width", flat(1000, 500), 30720, {220, 110}, 78},
        {"tall shrinks by height", flat(300, 900), 30720, {73, 220}, 78},
        {"nothing fits: last rung at 112", noise(400, 400), 10, {112, 112}, 24},
    };
    for (const auto& row : cases) {
        const auto result = EntityMediaService::compressLadder(encode(row.image), row.limit);
        ASSERT_TRUE(result) << row.name;
        EXPECT_EQ(decode(result->jpeg).size(), row.size) << row.name;
        EXPECT_EQ(result->quality, row.quality) << row.name;
        // The 10-byte row is left out, because its result is larger than its limit by design.
        if (row.limit == 30720) {
            EXPECT_LE(result->jpeg.size(), 30720) << row.name;
        }
    }
    // A limit just under each encoding moves the choice one step down the ladder.
    const QByteArray big = encode(noise(400, 400));
    const auto first = EntityMediaService::compressLadder(big);
    ASSERT_EQ(first->quality, 78);
    // One byte below the first result rules that rung out, and the next keeps the side of 220 but
    // lowers the quality from 78 to 62.
    const auto second = EntityMediaService::compressLadder(big, first->jpeg.size() - 1);
    EXPECT_EQ(second->side, 220);
    EXPECT_EQ(second->quality, 62);
    // The inner call cannot meet 10 bytes, so it yields the last and smallest rung; three times
    // that size is a limit that lands on a rung with side 150.
    const auto at150 = EntityMediaService::compressLadder(big, EntityMediaService::compressLadder(big, 10)->jpeg.size() * 3);
    EXPECT_EQ(at150->side, 150);

    // Empty input and bytes that are no picture both give an empty result, not an empty JPEG.
    EXPECT_FALSE(EntityMediaService::compressForCloud({}));
    EXPECT_FALSE(EntityMediaService::compressForCloud("not a picture"));
}

TEST(MediaCompression, TransparencyBecomesWhite)
{
    QImage logo(40, 40, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    const auto jpeg = EntityMediaService::compressForCloud(encode(logo));
    ASSERT_TRUE(jpeg);
    const QColor corner = decode(*jpeg).pixelColor(0, 0);
    // JPEG has no transparency, so the clear pixels need a background colour. The bound of 245
    // instead of 255 leaves room for the loss of the encoding.
    EXPECT_GT(corner.red(), 245);
    EXPECT_GT(corner.green(), 245);
    EXPECT_GT(corner.blue(), 245);
}

TEST(MediaPaths, OnlyOwnRelativeObjectsAreAccepted)
{
    // An own path starts in a known folder and goes on to an object: "tv_media/" alone is refused,
    // as are empty or ".." segments, backslashes, a leading slash and a drive letter.
    const struct {
        QString path;
        bool own;
    } cases[] = {
        {"tv_media/customers/c1_1.jpg", true},
        {"transactions/5b1e.pdf", true},
        {"business_logos/b1.json", true},
        {"tv_media/../secrets/x", false},
        {"tv_media/..", false},
        {"tv_media\\customers\\x.jpg", false},
        {"/tv_media/customers/x.jpg", false},
        {"C:/tv_media/x.jpg", false},
        {"tv_media//x.jpg", false},
        {"tv_media/", false},
        {"other/x.jpg", false},
        {"", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(media_paths::isOwn(row.path), row.own) << row.path.toStdString();

    // Managed is narrower than own: transactions/ is an accepted folder above but gives nothing
    // here. The query is cut off, and %2e%2e is refused because it decodes to "..".
    const struct {
        QString url;
        std::optional<QString> managed;
    } urls[] = {
        {"https://api.shop.pk/storage/v1/object/public/attachments/tv_media/banks/b_1.jpg?t=1", "tv_media/banks/b_1.jpg"},
        {"https://api.shop.pk/storage/v1/object/attachments/tv_media/avatars/u_2.jpg", "tv_media/avatars/u_2.jpg"},
        {"tv_media/products/p_3.jpg", "tv_media/products/p_3.jpg"},
        {"https://api.shop.pk/storage/v1/object/public/attachments/transactions/x.pdf", std::nullopt},
        {"https://api.shop.pk/storage/v1/object/public/attachments/tv_media/%2e%2e/x", std::nullopt},
        {"data:image/jpeg;base64,AAAA", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& row : urls)
        EXPECT_EQ(EntityMediaService::extractManagedStoragePath(row.url), row.managed) << row.url.toStdString();
}

TEST_F(MediaTest, DataUriRoundTripAndSourcesThatAreNeverRead)
{
    const QByteArray bytes = encode(flat(8, 8), "JPEG");
    const QString uri = media_paths::dataUri("image/jpeg", bytes);
    EXPECT_TRUE(uri.startsWith("data:image/jpeg;base64,"));
    EXPECT_EQ(media_paths::decodeDataUri(uri), bytes);
    // A data URI carries its own bytes, so it is answered without an earlier upload, and blanks
    // around it are ignored.
    EXPECT_EQ(media().getCachedBytes("  " + uri + " "), bytes);
    EXPECT_EQ(test::run(media().resolveBytes(uri)), bytes);

    // A local file, a foreign host, a blob and a non-image data URI: none is ever read.
    const QString file = home() + "/secret.jpg";
    QFile f(file);
    // The file really exists, so the refusal below comes from the rule about sources and not from
    // a missing file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    for (const QString& source : QStringList{file, "file://" + file, "https://elsewhere.example/a.jpg", "blob:abc",
                                  "data:text/plain;base64,aGk="})
        EXPECT_FALSE(test::run(media().resolveBytes(source, "customers:c1"))) << source.toStdString();
    EXPECT_EQ(readLocalFileBytes(file), bytes); // what the picker uses
}

TEST_F(MediaTest, OfflineUploadIsInlineAndRecordedEverywhere)
{
    const auto url = test::run(media().uploadCompressedImage("c1", MediaKind::customer, encode(flat(500, 300)), "biz1"));
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->startsWith("data:image/jpeg;base64,"));
    // The same address must be in three places: memory, the preference store and the business's
    // mirror document. The preference key joins kind and id with an underscore, the mirror with a
    // colon.
    EXPECT_EQ(media().getKnownUrlForEntityKey("customers:c1"), url);
    EXPECT_EQ(prefs().getString("tv_m_url_customers_c1"), url);
    EXPECT_EQ(mirror.value("biz1/entity_media").toObject().value("customers:c1").toString(), *url);

    // A restart finds the address and the bytes through the preference store.
    media().clearAllMemoryCaches();
    EXPECT_EQ(test::run(media().getSavedEntityUrl(MediaKind::customer, "c1")), url);
    // The bytes may be found by entity key or through the address itself; the test accepts either.
    EXPECT_TRUE(test::run(media().resolveBytes(QString(), "customers:c1")).has_value() || media().getCachedBytes(*url));

    // No address is passed, so the kind and id alone must be enough to clear all three places.
    test::run(media().deleteEntityMedia({}, "c1", MediaKind::customer, "biz1"));
    EXPECT_FALSE(media().getKnownUrlForEntityKey("customers:c1"));
    EXPECT_FALSE(prefs().contains("tv_m_url_customers_c1"));
    EXPECT_FALSE(mirror.value("biz1/entity_media").toObject().contains("customers:c1"));
}

TEST_F(MediaTest, DeviceCopiesEvictOldestFirstAndKeepPinned)
{
    test::run(media().uploadCompressedImage("b1", MediaKind::businessLogo, encode(flat(20, 20))));
    QStringList hashes;
    // With the logo this makes 38 copies for a list that holds 36, so the two oldest go. The
    // height of 20 + i makes each picture, and so its address, different.
    for (int i = 0; i < 37; ++i) {
        test::run(media().uploadCompressedImage(QString("p%1").arg(i), MediaKind::product, encode(flat(20, 20 + i))));
        // The newest copy stands at the end of the order list, so the last entry belongs to the
        // upload just made.
        hashes << prefs().value(EntityMediaService::kCopyOrderKey).toStringList().last();
    }
    const QStringList order = prefs().value(EntityMediaService::kCopyOrderKey).toStringList();
    ASSERT_EQ(order.size(), 36);
    // hashes has the 37 products, so mid(1) is p1 to p36: exactly the 36 that remain.
    EXPECT_EQ(order, hashes.mid(1));
    // The logo (stored first) and the first product went out of the list; the logo's pin stays.
    EXPECT_FALSE(prefs().contains("tv_m_b64_" + hashes.first()));
    EXPECT_TRUE(prefs().contains("tv_m_b64_" + hashes.last()));
    EXPECT_TRUE(prefs().contains("tv_m_pin_business_logos:b1"));
    EXPECT_FALSE(prefs().contains("tv_m_pin_products:p0"));
}

TEST_F(MediaTest, AttachmentsFallBackToDataUrisAndRefuseLargePdfs)
{
    // The limit itself is still accepted; only a size above it is refused.
    const struct {
        const char* name;
        qint64 size;
        bool refused;
    } pdfs[] = {{"exactly the limit", AttachmentStorage::kPdfByteLimit, false}, {"one byte more", AttachmentStorage::kPdfByteLimit + 1, true}};
    for (const auto& row : pdfs) {
        const QString path = home() + "/bill.pdf";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The content is only the letter x, so the application/pdf expected below comes from the
        // file name and not from the bytes.
        f.write(QByteArray(row.size, 'x'));
        f.close();
        const auto upload = test::run(AttachmentStorage::uploadAttachment(path));
        // A refused file has an error and no address, an accepted one an address and no error.
        EXPECT_EQ(upload.error.isEmpty(), !row.refused) << row.name;
        EXPECT_EQ(upload.url.has_value(), !row.refused) << row.name;
        if (upload.url) {
            EXPECT_TRUE(upload.url->startsWith("data:application/pdf;base64,")) << row.name;
        }
    }

    // A name without an extension still goes through as a picture: it is shrunk from 600 to 220
    // wide and labelled as JPEG.
    const QString noDot = test::run(AttachmentStorage::uploadAttachmentBytes("receipt", encode(flat(600, 600))));
    EXPECT_TRUE(noDot.startsWith("data:image/jpeg;base64,"));
    EXPECT_EQ(decode(*media_paths::decodeDataUri(noDot)).width(), 220);
    // Bytes that cannot be decoded are kept unchanged instead of being dropped, with the type
    // taken from the .png extension, so reading the attachment returns exactly what was put in.
    const QString broken = test::run(AttachmentStorage::uploadAttachmentBytes("scan.png", "not a picture"));
    EXPECT_EQ(broken, "data:image/png;base64," + QByteArray("not a picture").toBase64());
    EXPECT_EQ(test::run(AttachmentStorage::readAttachment(broken)), QByteArray("not a picture"));
    // Only the last extension is cut; the earlier dot, the blanks and the brackets each become one
    // underscore.
    EXPECT_EQ(AttachmentStorage::sanitizedBaseName("my bill (1).final.jpg"), "my_bill__1__final");
}

} // namespace
} // namespace tv
