// The picture addresses of products: per business in memory, preferences and cloud file.
#include "features/products/services/product_image_storage.h"

#include "core/app_context.h"
#include "core/services/preferences.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_files.h"
#include "support/test_app.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

const QString kImageShopA = QStringLiteral("shop-a");
const QString kImageShopB = QStringLiteral("shop-b");

class ProductImageStorageTest : public test::CloudFileTest {
protected:
    ProductImageStorage& images() { return context().service<ProductImageStorage>(); }
    static QString fileOf(const QString& business) { return ProductImageStorage::cloudPath(business); }
};

TEST_F(ProductImageStorageTest, SavesAreTrimmedAndBlanksChangeNothing)
{
    EXPECT_FALSE(images().getImage(kImageShopA, ""));
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
    test::run(images().saveImage(kImageShopA, "p1", "   "));
    test::run(images().saveImage("", "p1", "https://img/p1.jpg"));
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
    test::run(images().saveImage(kImageShopA, "p1", "  https://img/p1.jpg \n"));
    EXPECT_EQ(images().getImage(kImageShopA, "p1"), "https://img/p1.jpg");
    test::run(images().removeImage(kImageShopA, "p1"));
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
}

TEST_F(ProductImageStorageTest, ABurstOfChangesIsOneUploadAfterTheLast)
{
    for (int i = 0; i < 10; ++i) {
        test::run(images().saveImage(kImageShopA, QString("p%1").arg(i), QString("https://img/%1.jpg").arg(i)));
        clock.advance(100ms);
    }
    EXPECT_TRUE(bucket.uploads.isEmpty());
    clock.advance(399ms);
    test::settle();
    EXPECT_TRUE(bucket.uploads.isEmpty()) << "499 ms after the last save";
    clock.advance(1ms);
    test::settle();
    EXPECT_EQ(bucket.uploads, QStringList{fileOf(kImageShopA)});
    EXPECT_EQ(bucket.object(fileOf(kImageShopA)).size(), 10);
}

TEST_F(ProductImageStorageTest, EachBusinessKeepsAndUploadsOnlyItsOwnPictures)
{
    test::run(images().saveImage(kImageShopA, "pa", "https://img/a.jpg"));
    test::run(images().saveImage(kImageShopB, "pb", "https://img/b.jpg"));
    clock.advance(ProductImageStorage::kUploadDelay);
    test::settle();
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
    test::run(images().syncWithCloud(kImageShopB));
    EXPECT_FALSE(bucket.object(fileOf(kImageShopB)).contains("pa2"));
}

TEST_F(ProductImageStorageTest, SyncTakesTheCloudsAddressesAndSendsThoseOnlyHere)
{
    test::run(images().saveImage(kImageShopA, "both", "https://img/old.jpg"));
    test::run(images().saveImage(kImageShopA, "mine", "https://img/mine.jpg"));
    bucket.objects.insert(fileOf(kImageShopA), R"({"both":" https://img/new.jpg ","theirs":"https://img/theirs.jpg","blank":"  "})");
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_EQ(images().getImage(kImageShopA, "both"), "https://img/new.jpg");
    EXPECT_EQ(images().getImage(kImageShopA, "theirs"), "https://img/theirs.jpg");
    EXPECT_FALSE(images().getImage(kImageShopA, "blank"));
    const QJsonObject file = bucket.object(fileOf(kImageShopA));
    EXPECT_EQ(file.value("mine"), "https://img/mine.jpg");
    EXPECT_FALSE(file.contains("blank"));
    restart();
    EXPECT_EQ(images().getImage(kImageShopA, "both"), "https://img/new.jpg") << "the cloud's address reached the preferences";
}

TEST_F(ProductImageStorageTest, WithoutACloudFileTheFirstSyncUploadsTheMap)
{
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_TRUE(bucket.uploads.isEmpty()) << "an empty map is not uploaded";
    test::run(images().saveImage(kImageShopA, "p1", "https://img/p1.jpg"));
    bucket.online = false;
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_TRUE(bucket.uploads.isEmpty()) << "offline nothing happens";
    bucket.online = true;
    test::run(images().syncWithCloud(kImageShopA));
    EXPECT_EQ(bucket.object(fileOf(kImageShopA)), (QJsonObject{{"p1", "https://img/p1.jpg"}}));
}

TEST_F(ProductImageStorageTest, UnreadablePreferenceEntriesAreSkippedAtStart)
{
    context().preferences().setValue(ProductImageStorage::kPrefPrefix + kImageShopA, R"({"p1":"  ","p2":"https://img/p2.jpg"})");
    context().preferences().setValue(ProductImageStorage::kPrefPrefix + kImageShopB, "not json");
    restart();
    EXPECT_FALSE(images().getImage(kImageShopA, "p1"));
    EXPECT_EQ(images().getImage(kImageShopA, "p2"), "https://img/p2.jpg");
    EXPECT_EQ(images().imageCount(kImageShopB), 0);
}

} // namespace
} // namespace tv
