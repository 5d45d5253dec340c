// How pulled product rows meet what this device knows of the products: their pictures and the
// extended fields of the mirror's meta.
#include "core/offline/offline_repository.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/products/data/product_meta_mirror.h"
#include "features/products/data/product_rows.h"
#include "features/products/services/product_image_storage.h"
#include "support/test_app.h"

namespace tv {
namespace {

// The fixture adds only a short way to the shared repository. The first two tests send rows
// through its bulk upsert and read the stored row back, while the last one calls the decoder
// directly.
class ProductTablesTest : public test::AppTest {
protected:
    OfflineRepository& repo() { return OfflineRepository::instance(); }
};

TEST_F(ProductTablesTest, PulledProductsKeepTheirKnownPictureOfTheirOwnBusiness)
{
    // Pictures are kept per business. The one for p3 is saved under b2 although the pulled p3
    // belongs to b1, so a lookup by product id alone would give it the wrong picture.
    auto& images = ProductImageStorage::instance();
    test::run(images.saveImage("b1", "p1", "https://img/p1.jpg"));
    test::run(images.saveImage("b2", "p3", "https://img/other-shop.jpg"));
    // A blank image_url counts as no picture, so p1 keeps the saved one. The p2 row brings its
    // own, padded with spaces, and p3 has no such key at all.
    test::run(repo().bulkUpsertFromRemote("products", {QVariantMap{{"id", "p1"}, {"business_id", "b1"}, {"name", "Chai"}, {"image_url", "  "}},
                                                        QVariantMap{{"id", "p2"}, {"business_id", "b1"}, {"name", "Doodh"}, {"image_url", " https://img/p2.jpg "}},
                                                        QVariantMap{{"id", "p3"}, {"business_id", "b1"}, {"name", "Cheeni"}}}));
    EXPECT_EQ(test::run(repo().getById("products", "p1"))->value("image_url"), "https://img/p1.jpg");
    EXPECT_TRUE(test::run(repo().getById("products", "p3"))->value("image_url").isNull()) << "another business's picture stays out";
    // Settle before asking the storage, since the picture a row brings may get there after the
    // upsert has returned.
    test::settle();
    // The address is remembered without its surrounding spaces, and under the row's own business
    // only.
    EXPECT_EQ(images.getImage("b1", "p2"), "https://img/p2.jpg");
    EXPECT_FALSE(images.getImage("b2", "p2"));
}

// The mirror's meta of the pulled business fills what a backend row leaves empty, and never
// what it holds.
TEST_F(ProductTablesTest, PulledProductsTakeTheMetaOnlyWhereTheRowIsEmpty)
{
    // The meta has to be in the mirror before the pull, because the upsert is what fills the rows
    // from it.
    test::run(ProductMetaMirror::saveProductMeta(RetailCloudMirror::instance(), "b1", "p1", QJsonObject{{"brand_name", "Tapal"}, {"rack_location", "A-3"}}));
    test::run(ProductMetaMirror::saveProductMeta(RetailCloudMirror::instance(), "b1", "p2", QJsonObject{{"brand_name", "Nestle"}}));
    // Both kinds of empty are covered for p1: brand_name is null and rack_location is absent. The
    // p2 row has a brand that differs from its meta, and p3 has no meta, so its brand stays null.
    test::run(repo().bulkUpsertFromRemote("products", {QVariantMap{{"id", "p1"}, {"business_id", "b1"}, {"name", "Chai"}, {"brand_name", QVariant()}},
                                                        QVariantMap{{"id", "p2"}, {"business_id", "b1"}, {"name", "Doodh"}, {"brand_name", "Olpers"}},
                                                        QVariantMap{{"id", "p3"}, {"business_id", "b1"}, {"name", "Cheeni"}}},
                                          "b1"));
    const auto chai = test::run(repo().getById("products", "p1"));
    EXPECT_EQ(chai->value("brand_name"), "Tapal");
    EXPECT_EQ(chai->value("rack_location"), "A-3");
    EXPECT_EQ(test::run(repo().getById("products", "p2"))->value("brand_name"), "Olpers") << "the row's own value wins";
    EXPECT_TRUE(test::run(repo().getById("products", "p3"))->value("brand_name").isNull());
}

// One row the backend sends that this build cannot read costs that row only; it is named in
// the decode's skipped list, which the load logs.
TEST_F(ProductTablesTest, AnUnreadablePulledRowIsSkippedAndTheRestDecoded)
{
    // The second row has a list for its barcode. The third has a boolean sku and no id, so the
    // skipped list can name it only by its position counted from zero, "row 2".
    const QJsonArray rows{QJsonObject{{"id", "p1"}, {"business_id", "b1"}, {"name", "Chai"}},
                          QJsonObject{{"id", "p2"}, {"business_id", "b1"}, {"name", "Doodh"}, {"barcode", QJsonArray{1}}},
                          QJsonObject{{"business_id", "b1"}, {"name", "Cheeni"}, {"sku", true}},
                          QJsonObject{{"id", "p4"}, {"business_id", "b1"}, {"name", "Atta"}}};
    const product_rows::RemoteRead read = product_rows::decodeRemote(rows, {}, "b1", {});
    QStringList ids;
    for (const ProductModel& p : read.products)
        ids << p.id;
    EXPECT_EQ(ids, (QStringList{"p1", "p4"}));
    // The normalised rows leave out the skipped ones too: four came in, two remain.
    EXPECT_EQ(read.normalised.size(), 2);
    EXPECT_EQ(read.skipped, (QStringList{"p2: barcode", "row 2: sku"}));
}

} // namespace
} // namespace tv
