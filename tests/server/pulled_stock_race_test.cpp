// A counter's product answer from the real backend that arrives after a sale the counter booked
// and sent meanwhile: the answer was made before the sale reached the backend, and the file's
// stock still counts the sale.
#include "core/backend/backend_client.h"
#include "core/config/build_settings.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/sync/pull_points.h"
#include "features/products/state/product_notifier.h"
#include "support/held_answer_proxy.h"
#include "support/backend_harness.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

using PulledStockRaceTest = test::TwoCounterTest;

TEST_F(PulledStockRaceTest, ASaleSentWhileTheProductsAnswerWasOnItsWayStaysInTheStock)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openShop("stock-race", "Chai Corner");
    const QString product = stockedProduct("Chai", 10, test::rs(100));
    ASSERT_FALSE(product.isEmpty());
    pushHere();
    ASSERT_EQ(serverStockOf(product), 10);

    test::HeldAnswerProxy proxy(harness->baseUrl());
    test::run(BackendClient::instance().initialize(BuildSettings{proxy.url(), test::BackendHarness::publishableKey()}));
    signInByCode(email);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // Every product is asked for, this one among them.
    pull_points::forgetAll(db);

    proxy.holdAnswerOf("GET /rest/v1/products");
    QCoro::Task<> loading = productsProvider().loadProducts();
    ASSERT_TRUE(test::waitUntil([&] { return proxy.holding(); })) << "the products were never asked for";
    // The backend answered 10; the sale is booked and reaches it before the answer reaches the file.
    ASSERT_TRUE(test::run(productsProvider().adjustStock(product, -3)));
    pushHere();
    ASSERT_EQ(serverStockOf(product), 7);
    proxy.release();
    test::run(std::move(loading));

    EXPECT_EQ(db.scalar("SELECT stock_quantity FROM products WHERE id = ?", {product}).toDouble(), 7);
    EXPECT_EQ(productsProvider().productById(product).value_or(ProductModel{}).stockQuantity, 7);
}

} // namespace
} // namespace tv
