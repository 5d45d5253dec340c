// The product store reads no product when made: a big shop's catalogue stays in the file. What it
// is asked by id, the writes it makes and the pulls and resets it follows find each product in the
// file by its key, leave the list unread and tell the screens that show the product.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/products/data/product_meta_mirror.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

#include <memory>

namespace tv {
namespace {

class UnreadCatalogueTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        m_business = test::run(BusinessService::instance().getActiveBusinessId());
        ASSERT_FALSE(m_business.isEmpty());
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }
    static SqliteConnection& file() { return OfflineDatabase::instance().connection(); }
    static double storedStock(const QString& id) { return file().scalar("SELECT stock_quantity FROM products WHERE id = ?", {id}).toDouble(); }
    // A product another counter wrote, as a pull stores it: in the file only.
    void storeElsewhere(const QString& id, const QString& name, double stock = 10)
    {
        file().run("INSERT INTO products (id, business_id, name, stock_quantity, selling_price, purchase_price, sale_unit, is_active, "
                   "created_at, updated_at, _sync_status) VALUES (?, ?, ?, ?, 150, 100, 'Pcs', 1, '2026-01-05T10:00:00', "
                   "'2026-01-05T10:00:00', 'synced')",
                   {id, m_business, name, stock});
    }
    // The store made and settled, with its business found.
    static ProductNotifier& made()
    {
        ProductNotifier& store = productsProvider();
        EXPECT_TRUE(test::waitUntil([&store] { return store.canLookUp(); })) << "the store found no business";
        test::settle();
        return store;
    }
    static void expectUnread(const ProductNotifier& store)
    {
        EXPECT_EQ(store.wholeReads(), 0) << "the catalogue was read whole";
        EXPECT_FALSE(store.listAsked());
        EXPECT_TRUE(store.state().loading) << "the store made up a list";
    }
    // How often the store says it changed, and the products it told of, from now on.
    struct Heard {
        int changes = 0;
        QStringList products;
        QStringList removed;
    };
    static std::shared_ptr<Heard> follow(ProductNotifier& store)
    {
        auto heard = std::make_shared<Heard>();
        QObject::connect(&store, &Notifier::changed, &store, [heard] { ++heard->changes; });
        QObject::connect(&store, &ProductNotifier::productChanged, &store,
                         [heard](const ProductModel& p) { heard->products << p.name + u'=' + QString::number(p.stockQuantity); });
        QObject::connect(&store, &ProductNotifier::productRemoved, &store, [heard](const QString& id) { heard->removed << id; });
        return heard;
    }
    QString m_business;
};

TEST_F(UnreadCatalogueTest, MadeOverAStockedFileItReadsNoProductAndAnswersEachByItsKey)
{
    storeElsewhere("rice", "Rice 5kg");
    storeElsewhere("tea", "Tapal Tea");
    ProductNotifier& store = made();
    expectUnread(store);
    EXPECT_FALSE(store.productInMemory("rice")) << "nothing is listed or held";
    ASSERT_TRUE(store.productById("rice"));
    EXPECT_EQ(store.productById("rice")->name, "Rice 5kg");
    EXPECT_EQ(store.productById("rice")->sellingPrice, Money::fromRupees(150));
    EXPECT_FALSE(store.productById("no-such-product"));

    // What a reset asks of it (a business switch, the unlock) reads none either, and says so.
    const std::shared_ptr<Heard> heard = follow(store);
    test::run(store.reload());
    EXPECT_EQ(heard->changes, 1) << "what follows the store hears the catalogue may have changed";
    expectUnread(store);

    // A pull of the table tells the followers and reads no list.
    heard->changes = 0;
    SyncEngine& sync = AppContext::current().service<SyncEngine>();
    emit sync.rowsPulled(sync.watchedBusiness(), {ProductNotifier::kTable});
    ASSERT_TRUE(test::waitUntil([&] { return heard->changes > 0; }));
    expectUnread(store);

    // Held products are read on the worker, once; only the screens that show them hear of them.
    heard->changes = 0;
    heard->products.clear();
    EXPECT_TRUE(test::run(store.hold({"rice", "tea", "no-such-product", "rice"})));
    EXPECT_EQ(heard->products, (QStringList{"Rice 5kg=10", "Tapal Tea=10"}));
    EXPECT_EQ(heard->changes, 0) << "nothing changed in the file";
    EXPECT_EQ(store.productInMemory("tea").value_or(ProductModel{}).name, "Tapal Tea");
    EXPECT_FALSE(test::run(store.hold({"rice", "tea"}))) << "nothing more to read";
    EXPECT_EQ(heard->products.size(), 2);
    expectUnread(store);

    // The list is read only when a screen asks for it.
    test::run(store.loadProducts());
    EXPECT_EQ(store.wholeReads(), 1);
    EXPECT_EQ(store.state().list().size(), 2);
}

TEST_F(UnreadCatalogueTest, WritesFindTheProductInTheFileAndTellWhoShowsIt)
{
    storeElsewhere("ghee", "Ghee 1kg", 10);
    storeElsewhere("soap", "Lux Soap", 5);
    // A field only the mirror's meta keeps: an edit of the file's row must not lose it.
    test::run(ProductMetaMirror::saveProductMeta(AppContext::current().service<RetailCloudMirror>(), m_business, "ghee",
                                                 QJsonObject{{"brand_name", "Dalda"}}));
    ProductNotifier& store = made();
    const std::shared_ptr<Heard> heard = follow(store);

    ProductEdit edit;
    edit.name = QStringLiteral("Ghee 1kg Tin");
    edit.stockQuantity = 12;
    ASSERT_TRUE(test::run(store.updateProduct("ghee", edit))) << store.errorMessage().value_or(QString()).toStdString();
    ASSERT_TRUE(store.productById("ghee"));
    EXPECT_EQ(store.productById("ghee")->name, "Ghee 1kg Tin");
    EXPECT_EQ(store.productById("ghee")->brandName.value_or(QString()), "Dalda") << "the meta's field is kept";
    const QJsonObject meta = ProductMetaMirror::cachedProductMeta(AppContext::current().service<RetailCloudMirror>(), m_business)
                                 .value("ghee")
                                 .toObject();
    EXPECT_EQ(meta.value("brand_name").toString(), "Dalda") << "the meta written back keeps it";
    EXPECT_EQ(storedStock("ghee"), 12) << "the typed stock is booked as a count";
    EXPECT_TRUE(heard->products.contains("Ghee 1kg Tin=12")) << heard->products.join(", ").toStdString();

    // A movement of a product nobody read moves the file's figure and tells the screens.
    heard->products.clear();
    heard->changes = 0;
    ASSERT_TRUE(test::run(store.adjustStock("soap", -2)));
    EXPECT_EQ(storedStock("soap"), 3);
    EXPECT_EQ(heard->products, QStringList{"Lux Soap=3"});
    EXPECT_GE(heard->changes, 1);
    EXPECT_TRUE(test::run(store.setExactStock("soap", "Counted", StockReason::audit, 7)));
    EXPECT_EQ(storedStock("soap"), 7);

    // Its delete keeps its copy in the recycle bin under its own name.
    ASSERT_TRUE(test::run(store.deleteProduct("soap")));
    EXPECT_EQ(heard->removed, QStringList{"soap"});
    EXPECT_FALSE(store.productById("soap")) << "waiting for deletion, it is no longer found";
    ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().items.size() == 1; }));
    EXPECT_EQ(recycleBinProvider().state().items.first().title, "Inventory: Lux Soap");
    EXPECT_EQ(store.wholeReads(), 0) << "no write read the catalogue whole";
    EXPECT_FALSE(store.listAsked());
}

// A product this counter added stands in the published list though the list was never read; a
// sale of another counter pulled into the file moves its stock there too.
TEST_F(UnreadCatalogueTest, APullMovesTheStockOfWhatThisCounterWroteWithoutReadingTheList)
{
    ProductNotifier& store = made();
    ProductModel draft = ProductNotifier::draft();
    draft.name = QStringLiteral("Lux Soap");
    draft.stockQuantity = 5;
    ASSERT_TRUE(test::run(store.addProduct(draft)));
    ASSERT_EQ(store.state().list().size(), 1);
    const QString id = store.state().list().first().id;
    file().run("UPDATE products SET stock_quantity = 4 WHERE id = ?", {id});
    const std::shared_ptr<Heard> heard = follow(store);
    SyncEngine& sync = AppContext::current().service<SyncEngine>();
    emit sync.rowsPulled(sync.watchedBusiness(), {ProductNotifier::kTable});
    ASSERT_TRUE(test::waitUntil([&] { return store.productInMemory(id).value_or(ProductModel{}).stockQuantity == 4; }))
        << "the published copy kept the stock from before the pull";
    EXPECT_TRUE(heard->products.contains("Lux Soap=4")) << heard->products.join(", ").toStdString();
    EXPECT_EQ(store.wholeReads(), 0);
    EXPECT_FALSE(store.listAsked());
}

} // namespace
} // namespace tv
