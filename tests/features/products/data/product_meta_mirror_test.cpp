// The extended product fields, kept per product in the mirror's "product_meta" document,
// against an in-memory object store.
#include "features/products/data/product_meta_mirror.h"

#include "core/services/mirror_domains.h"
#include "core/services/retail_cloud_mirror.h"
#include "support/fake_clock.h"
#include "support/fake_mirror_transport.h"
#include "support/held_pool.h"
#include "support/test_app.h"

namespace tv {
namespace {

const QString kShop = QStringLiteral("7b0c2f5e-0d7a-4d43-9a53-1f7f2b0a9c11");

class ProductMetaMirrorTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        mirror().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
    }

    RetailCloudMirror& mirror() { return RetailCloudMirror::instance(); }

    test::FakeClock clock;
    test::FakeMirrorCloud cloud;
};

TEST_F(ProductMetaMirrorTest, ProductMetaIsKeptPerProduct)
{
    test::run(ProductMetaMirror::saveProductMeta(mirror(), kShop, "p1", {{"brand", "Shan"}}));
    test::run(ProductMetaMirror::saveProductMeta(mirror(), kShop, "p2", {{"brand", "National"}}));
    EXPECT_EQ(ProductMetaMirror::getCachedProductMeta(mirror(), kShop, "p1"), (QJsonObject{{"brand", "Shan"}}));
    EXPECT_FALSE(ProductMetaMirror::getCachedProductMeta(mirror(), kShop, "p9").has_value());

    test::run(ProductMetaMirror::deleteProductMeta(mirror(), kShop, "p9"));
    EXPECT_EQ(cloud.count("upload"), 2);
    test::run(ProductMetaMirror::deleteProductMeta(mirror(), kShop, "p1"));
    EXPECT_EQ(test::run(ProductMetaMirror::getAllProductMeta(mirror(), kShop)), (QJsonObject{{"p2", QJsonObject{{"brand", "National"}}}}));
    EXPECT_EQ(cloud.count("upload"), 3);
}

// The meta travels in its own document, which a full refresh brings down first.
TEST_F(ProductMetaMirrorTest, TheMetaIsItsOwnDomainAndARefreshTakesItFirst)
{
    EXPECT_TRUE(RetailCloudMirror::isAcceptedDomain(ProductMetaMirror::kDomain));
    ASSERT_FALSE(MirrorDomains::refreshed().isEmpty());
    EXPECT_EQ(MirrorDomains::refreshed().first(), ProductMetaMirror::kDomain);

    test::run(ProductMetaMirror::saveProductMeta(mirror(), kShop, "p1", {{"brand", "Shan"}}));
    EXPECT_EQ(cloud.count("upload " + RetailCloudMirror::storagePath(kShop, ProductMetaMirror::kDomain)), 1);
    EXPECT_EQ(ProductMetaMirror::cachedProductMeta(mirror(), kShop), (QJsonObject{{"p1", QJsonObject{{"brand", "Shan"}}}}));
    EXPECT_TRUE(ProductMetaMirror::cachedProductMeta(mirror(), "another-shop").isEmpty());
}

// Many products' fields are merged into the document off this thread; a product saved while that
// merge runs is kept, not overwritten by the merged document.
TEST_F(ProductMetaMirrorTest, ManyFieldsAreMergedAsideAndASaveMeanwhileIsKept)
{
    test::run(ProductMetaMirror::saveProductMeta(mirror(), kShop, "p0", {{"brand", "Shan"}}));
    QHash<QString, QJsonObject> metas;
    for (int i = 1; i <= 3000; ++i)
        metas.insert(QStringLiteral("p%1").arg(i), QJsonObject{{"brand", "Zelvar"}});
    // The pool is held so the merge cannot end before the checks below.
    test::HeldPool pool;
    QCoro::Task<> saving = ProductMetaMirror::saveProductMetas(mirror(), kShop, metas);
    EXPECT_FALSE(saving.isReady()) << "the merge runs off this thread";
    EXPECT_FALSE(ProductMetaMirror::getCachedProductMeta(mirror(), kShop, "p1").has_value());
    pool.release();
    test::run(ProductMetaMirror::saveProductMeta(mirror(), kShop, "p0", {{"brand", "National"}}));
    test::run(std::move(saving));
    const QJsonObject all = ProductMetaMirror::cachedProductMeta(mirror(), kShop);
    EXPECT_EQ(all.size(), 3001);
    EXPECT_EQ(all.value("p0").toObject(), (QJsonObject{{"brand", "National"}})) << "the save made meanwhile";
    EXPECT_EQ(all.value("p3000").toObject(), (QJsonObject{{"brand", "Zelvar"}}));
    EXPECT_EQ(test::run(ProductMetaMirror::getAllProductMeta(mirror(), kShop)), all);
}

} // namespace
} // namespace tv
