// Two counters of one shop selling the same product while offline: through the real backend both
// end with the stock that both sales leave, because stock travels as movements.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/sync_engine.h"
#include "core/offline/offline_database.h"
#include "core/services/business_service.h"
#include "core/utils/notice_log.h"
#include "features/products/state/product_notifier.h"
#include "support/two_counter_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

class ProductStockSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("stock", "Stock");
    }
    // Pushes this counter's waiting changes, then reloads the products from the backend.
    static void syncHere()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        test::run(productsProvider().loadProducts());
    }
    static double stockOf(const QString& id) { return productsProvider().productById(id).value_or(ProductModel{}).stockQuantity; }
    static void sell(const QString& id, double quantity)
    {
        StockMovementRequest sale;
        sale.productId = id;
        sale.quantity = quantity;
        sale.reason = StockReason::sale;
        sale.referenceType = StockReference::invoice;
        sale.referenceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(test::run(productsProvider().addStockMovement(sale)));
    }
    QString serverStock(const QString& id) { return harness->sql("SELECT stock_quantity FROM products WHERE id = '" + id + "'"); }
    // What the current counter's product store asked the backend for on its last load.
    static std::string lastRemoteAnswer()
    {
        const QStringList lines = notice_log::withPrefix(QStringLiteral("Products from the backend: "));
        return lines.isEmpty() ? "none" : lines.last().section(QStringLiteral(": "), 1).toStdString();
    }
};

TEST_F(ProductStockSyncTest, TwoCountersSellingOfflineConverge)
{
    ProductModel milk = ProductNotifier::draft();
    milk.name = "Milk Pak 1L";
    milk.sellingPrice = Money::fromRupees(280);
    milk.stockQuantity = 10;
    ASSERT_TRUE(test::run(productsProvider().addProduct(milk)));
    const QString id = productsProvider().state().list().first().id;
    syncHere();
    EXPECT_EQ(serverStock(id), "10");

    openCounterB();
    syncHere();
    ASSERT_EQ(stockOf(id), 10) << "counter B has the product";

    // The shop's connection drops; each counter sells 3.
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    sell(id, 3);
    EXPECT_EQ(stockOf(id), 7);
    counterA->makeCurrent();
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    sell(id, 3);
    EXPECT_EQ(stockOf(id), 7);

    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    syncHere();
    counterB->makeCurrent();
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    syncHere();
    counterA->makeCurrent();
    syncHere();

    EXPECT_EQ(stockOf(id), 4) << "counter A";
    counterB->makeCurrent();
    EXPECT_EQ(stockOf(id), 4) << "counter B";
    EXPECT_EQ(serverStock(id), "4");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM stock_movements WHERE product_id = '" + id + "'"), "3") << "the opening stock and two sales";

    // A row pushed with a figure of its own, or a movement sent twice, leaves the stock alone.
    auto& client = BackendClient::instance();
    ASSERT_TRUE(test::run(client.from("products").update(QJsonObject{{"stock_quantity", 100}, {"name", "Milk Pak"}}, false).eq("id", id).execute()).ok());
    EXPECT_EQ(harness->sql("SELECT name || '|' || stock_quantity FROM products WHERE id = '" + id + "'"), "Milk Pak|4");
    const QString movement = harness->sql("SELECT id FROM stock_movements WHERE product_id = '" + id + "' AND reason = 'sale' LIMIT 1");
    const QJsonObject resent{{"id", movement}, {"business_id", business}, {"product_id", id}, {"direction", "stock_out"}, {"quantity", 3},
                             {"reason", "sale"}, {"reference_type", "invoice"}};
    const auto resend = test::run(client.from("stock_movements").upsert(resent, "id", false).execute());
    ASSERT_TRUE(resend.ok()) << resend.errorText().toStdString();
    EXPECT_EQ(serverStock(id), "4");
}

// Another counter's sale moves a product's stock on the backend without any counter writing the
// product row: the next load here brings that product with its new stock, and only the products
// written since the last answer this file stored.
TEST_F(ProductStockSyncTest, AnotherCountersSaleComesAsTheOneChangedProduct)
{
    harness->sql("INSERT INTO products (id, business_id, name, stock_quantity) SELECT '" + business.left(8) + "-p' || g, '" + business +
                 "', 'Item ' || g, 10 FROM generate_series(1, 40) g");
    const QString sold = business.left(8) + "-p7";
    syncHere();
    ASSERT_EQ(productsProvider().state().list().size(), 40);
    openCounterB();
    syncHere();
    EXPECT_EQ(lastRemoteAnswer(), "40 (all)") << "a file without a stored answer asks for every product";
    // Asked again for what was written here meanwhile (the pull of the sign-in may write the rows
    // while the first answer is on its way), then settled.
    syncHere();
    syncHere();
    EXPECT_EQ(lastRemoteAnswer(), "0 (changed)") << "nothing was written since";

    counterA->makeCurrent();
    sell(sold, 3);
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_EQ(serverStock(sold), "7");

    counterB->makeCurrent();
    syncHere();
    EXPECT_EQ(lastRemoteAnswer(), "1 (changed)");
    EXPECT_EQ(stockOf(sold), 7);
    EXPECT_EQ(productsProvider().state().list().size(), 40);

    // A file emptied of the shop's products since asks for all of them again.
    OfflineDatabase::instance().connection().run("DELETE FROM products WHERE business_id = ?", {business});
    syncHere();
    EXPECT_EQ(lastRemoteAnswer(), "40 (all)");
    EXPECT_EQ(stockOf(sold), 7);
}

} // namespace
} // namespace tv
