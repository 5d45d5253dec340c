// The picture addresses of products: per business in memory, preferences and cloud file.
#include "features/products/services/product_image_storage.h"

#include "core/app_context.h"
#include "core/services/preferences.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_files.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

using namespace std::chrono_literals;

// The business id goes into both the cloud path and the preference key, so two ids are enough to
// show that neither is shared.
const QString kImageShopA = QStringLiteral("shop-a");
const QString kImageShopB = QStringLiteral("shop-b");

// The clock, the bucket and restart() come from the base fixture. Time moves only when a test
// advances the clock, so a delayed upload happens at a known point.
class ProductImageStorageTest : public test::CloudFileTest {
protected:
    // Asked from the context at each call, so that after restart() a test does not go on with a
    // reference from before it.
    ProductImageStorage& images() { return context().service<ProductImageStorage>(); }
    static QString fileOf(const QString& business) { return ProductImageStorage::cloudPath(business); }
};

// Blank means a missing product id, address or business. None of these may store anything or throw
// off a later save of the same product.
TEST_F(ProductImageStorageTest, SavesAreTrimmedAndBlanksChangeNothing)
{
    EXPECT_FALSE(images().getImage(kImageShopA, ""));
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
    test::run(images().saveImage(kImageShopA, "p1", "   "));
    test::run(images().saveImage("", "p1", "https://img/p1.jpg"));
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
    // The line break at the end is trimmed along with the spaces.
    test::run(images().saveImage(kImageShopA, "p1", "  https://img/p1.jpg \n"));
    EXPECT_EQ(images().getImage(kImageShopA, "p1"), "https://img/p1.jpg");
    test::run(images().removeImage(kImageShopA, "p1"));
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
}

// Each save starts the wait of 500 ms anew. The ten saves are 100 ms apart and so take longer than
// one wait: a timer that ran from the first save would already have uploaded within the loop.
TEST_F(ProductImageStorageTest, ABurstOfChangesIsOneUploadAfterTheLast)
{
    for (int i = 0; i < 10; ++i) {
        test::run(images().saveImage(kImageShopA, QString("p%1").arg(i), QString("https://img/%1.jpg").arg(i)));
        clock.advance(100ms);
    }
    EXPECT_TRUE(bucket.uploads.isEmpty());
    // The loop ends 100 ms after the last save, so this makes 499 ms and the next step exactly
    // 500.
    clock.advance(399ms);
    test::settle();
    EXPECT_TRUE(bucket.uploads.isEmpty()) << "499 ms after the last save";
    clock.advance(1ms);
    test::settle();
    // Comparing the whole list also proves that there was one upload and not ten; the file then
    // holds all ten pictures.
    EXPECT_EQ(bucket.uploads, QStringList{fileOf(kImageShopA)});
    EXPECT_EQ(bucket.object(fileOf(kImageShopA)).size(), 10);
}

// The separation is checked in the cloud files, in the maps in memory and, after a restart, in the
// preferences.
TEST_F(ProductImageStorageTest, EachBusinessKeepsAndUploadsOnlyItsOwnPictures)
{
    test::run(images().saveImage(kImageShopA, "pa", "https://img/a.jpg"));
    test::run(images().saveImage(kImageShopB, "pb", "https://img/b.jpg"));
    clock.advance(ProductImageStorage::kUploadDelay);
    test::settle();
    // The whole file is compared, so it must also carry no entry for removals as long as nothing
    // was removed.
    EXPECT_EQ(bucket.object(fileOf(kImageShopA)), (QJsonObject{{"pa", "https://img/a.jpg"}}));
    EXPECT_EQ(bucket.object(fileOf(kImageShopB)), (QJsonObject{{"pb", "https://img/b.jpg"}}));
    EXPECT_FALSE(images().getImage(kImageShopB, "pa"));

    // The next start reads each business's preference entry back into its own map.
    restart();
    EXPECT_EQ(images().getImage(kImageShopA, "pa"), "https://img/a.jpg");
    EXPECT_FALSE(images().getImage(kImageShopA, "pb"));
    EXPECT_EQ(images().imageCount(kImageShopB), 1);

    // Syncing business B sends nothing of A's.
    test::run(images().saveImage(kImageShopA, "pa2", "https://img/a2.jpg"));
    // The clock has not moved since the save, so A's new address is still waiting for its upload
    // when B is synced.
    test::run(images().syncWithCloud(kImageShopB));
    EXPECT_FALSE(bucket.object(fileOf(kImageShopB)).contains("pa2"));
}

// The merge has a direction: where both sides know a product the cloud's address wins, and an
// address known only here is added to the file.
TEST_F(ProductImageStorageTest, SyncTakesTheCloudsAddressesAndSendsThoseOnlyHere)
{
    // The clock is not advanced after these saves, so their own upload does not come in before the
    // cloud file is put in place below.
    test::run(images().saveImage(kImageShopA, "both", "https://img/old.jpg"));
    test::run(images().saveImage(kImageShopA, "mine", "https://img/mine.jpg"));
    // The file covers three inputs: an address to be trimmed that replaces the local one, one that
    // is new here, and a blank one.
    bucket.objects.insert(fileOf(kImageShopA), R"({"both":" https://img/new.jpg ","theirs":"https://img/theirs.jpg","blank":"  "})");
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_EQ(images().getImage(kImageShopA, "both"), "https://img/new.jpg");
    EXPECT_EQ(images().getImage(kImageShopA, "theirs"), "https://img/theirs.jpg");
    EXPECT_FALSE(images().getImage(kImageShopA, "blank"));
    const QJsonObject file = bucket.object(fileOf(kImageShopA));
    EXPECT_EQ(file.value("mine"), "https://img/mine.jpg");
    // The blank entry is not just ignored on reading; the file written back no longer has it.
    EXPECT_FALSE(file.contains("blank"));
    restart();
    EXPECT_EQ(images().getImage(kImageShopA, "both"), "https://img/new.jpg") << "the cloud's address reached the preferences";
}

TEST_F(ProductImageStorageTest, WithoutACloudFileTheFirstSyncUploadsTheMap)
{
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_TRUE(bucket.uploads.isEmpty()) << "an empty map is not uploaded";
    test::run(images().saveImage(kImageShopA, "p1", "https://img/p1.jpg"));
    // The address saved above must outlast this failed attempt, because the last sync sends it
    // without another save.
    bucket.online = false;
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_TRUE(bucket.uploads.isEmpty()) << "offline nothing happens";
    bucket.online = true;
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_EQ(bucket.object(fileOf(kImageShopA)), (QJsonObject{{"p1", "https://img/p1.jpg"}}));
}

// A removal outlives the upload that would carry it: quitting before the upload, or being
// offline, still ends with the picture gone from the map, the preferences and the file.
TEST_F(ProductImageStorageTest, ARemovedPictureStaysRemovedThroughSyncsAndRestarts)
{
    struct Case {
        const char* what;
        bool offline;   // the removal's upload fails
        bool quitAtOnce; // the app ends before the upload is due
    };
    // These texts are also the product ids in the loop, and the checks after it use "offline" and
    // "quit at once" as products that were removed before. Renaming a row without them would leave
    // those checks with products that have no tombstone.
    const Case cases[] = {{"synced right after", false, false}, {"quit at once", false, true}, {"offline", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString product = QString::fromLatin1(c.what);
        test::run(images().saveImage(kImageShopA, product, "https://img/old.jpg"));
        test::run(images().saveImage(kImageShopA, "kept", "https://img/kept.jpg"));
        clock.advance(ProductImageStorage::kUploadDelay);
        test::settle();
        // The picture has to be in the cloud file before it is removed, or its absence later would
        // prove nothing.
        ASSERT_TRUE(bucket.object(fileOf(kImageShopA)).contains(product));

        // The connection goes before the removal, so that the removal's upload is the one that
        // fails.
        bucket.online = !c.offline;
        test::run(images().removeImage(kImageShopA, product));
        // When quitting at once the clock stands still and the upload never falls due. In the
        // offline row it does fall due but cannot get through.
        if (!c.quitAtOnce) {
            clock.advance(ProductImageStorage::kUploadDelay);
            test::settle();
        }
        restart();
        bucket.online = true;
        EXPECT_FALSE(images().getImage(kImageShopA, product)) << "after the restart";
        // In the rows that never uploaded the removal, the file still holds the old address. A
        // plain merge would take it back, so the tombstone has to win over the cloud's entry and
        // remove it from the file as well.
        test::run(images().syncWithCloud(kImageShopA));
        EXPECT_FALSE(images().getImage(kImageShopA, product)) << "after a sync";
        EXPECT_FALSE(bucket.object(fileOf(kImageShopA)).contains(product)) << "the file no longer has it";
        // The other picture shows that the removal took only its own product.
        EXPECT_EQ(images().getImage(kImageShopA, "kept"), "https://img/kept.jpg");
        // A stale row of the product, as a pull brings it, does not bring the address back.
        images().rememberImages(kImageShopA, {{product, "https://img/old.jpg"}});
        EXPECT_FALSE(images().getImage(kImageShopA, product));
        // The tombstone itself has to be in the preferences, since the row's old address was
        // offered again just before.
        restart();
        test::run(images().syncWithCloud(kImageShopA));
        EXPECT_FALSE(images().getImage(kImageShopA, product)) << "nor a second start";
    }

    // Another counter removed a picture: this one's copy of that address goes at the sync; a new
    // picture, set here or learned, lifts a tombstone.
    test::run(images().saveImage(kImageShopA, "theirs", "https://img/t.jpg"));
    // From here the file is changed to what another counter would leave. The tombstones lie in the
    // same object under kRemovedKey, as product id and removed address, and those already there
    // are kept.
    QJsonObject file = bucket.object(fileOf(kImageShopA));
    QJsonObject removed = file.value(ProductImageStorage::kRemovedKey).toObject();
    removed.insert("theirs", "https://img/t.jpg");
    file.insert(ProductImageStorage::kRemovedKey, removed);
    // The address stays in the file beside its tombstone, so the sync has to let the tombstone
    // decide.
    file.insert("theirs", "https://img/t.jpg");
    bucket.objects.insert(fileOf(kImageShopA), QJsonDocument(file).toJson());
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_FALSE(images().getImage(kImageShopA, "theirs"));
    EXPECT_FALSE(bucket.object(fileOf(kImageShopA)).contains("theirs"));
    // A learned address lifts the tombstone because it differs from the removed one; the loop
    // showed that the same address does not.
    images().rememberImages(kImageShopA, {{"offline", "https://img/new.jpg"}});
    EXPECT_EQ(images().getImage(kImageShopA, "offline"), "https://img/new.jpg");
    // This is the very address that was removed. Coming from saveImage it is accepted all the
    // same, unlike from rememberImages.
    test::run(images().saveImage(kImageShopA, "quit at once", "https://img/old.jpg"));
    EXPECT_EQ(images().getImage(kImageShopA, "quit at once"), "https://img/old.jpg") << "chosen again by the user";

    // A product whose address only its row knew: the address it showed is the one kept out.
    test::run(images().removeImage(kImageShopA, "row only", QStringLiteral(" https://img/row.jpg ")));
    images().rememberImages(kImageShopA, {{"row only", "https://img/row.jpg"}});
    EXPECT_FALSE(images().getImage(kImageShopA, "row only"));
    images().rememberImages(kImageShopA, {{"row only", "https://img/newer.jpg"}});
    EXPECT_EQ(images().getImage(kImageShopA, "row only"), "https://img/newer.jpg");
}

// The entries are written straight into the preferences, past the service, and read by the
// restart.
TEST_F(ProductImageStorageTest, UnreadablePreferenceEntriesAreSkippedAtStart)
{
    // One blank address drops only its own product; the other one in the same entry is still
    // loaded.
    context().preferences().setValue(ProductImageStorage::kPrefPrefix + kImageShopA, R"({"p1":"  ","p2":"https://img/p2.jpg"})");
    // Text that is no JSON leaves this business with an empty map and does not keep the other
    // business from loading.
    context().preferences().setValue(ProductImageStorage::kPrefPrefix + kImageShopB, "not json");
    restart();
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
    EXPECT_EQ(images().getImage(kImageShopA, "p2"), "https://img/p2.jpg");
    EXPECT_EQ(images().imageCount(kImageShopB), 0);
}

} // namespace
} // namespace tv
