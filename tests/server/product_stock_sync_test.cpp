// Two counters of one shop selling the same product while offline: through the real backend both
// end with the stock that both sales leave, because stock travels as movements.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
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

} // namespace
} // namespace tv
