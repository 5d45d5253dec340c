// Two counters of one shop sell the same product while the connection is down, each with a
// blank bill number: once both are online and synced, both hold both bills with their lines under
// numbers of their own counters, and both show the stock both sales left.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/local_bills.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

class PosSaleTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("possale", "Chai Corner");
    }

    static SqliteConnection& db() { return *test::run(OfflineDatabase::instance().database()); }
    // Sends what the current counter holds and takes in what the backend has.
    void sync()
    {
        test::run(VoucherRepository::instance().flushMirrorRewrites());
        test::run(RetailCloudMirror::instance().flushUnsent());
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
        test::run(SyncEngine::instance().pullRemoteChanges(business, true));
        test::run(productsProvider().loadProducts());
        test::run(invoicesProvider().loadInvoices());
    }
    void setOnline(bool online)
    {
        test::fakeConnectivity().set(online);
        ASSERT_TRUE(test::waitUntil([&] {
            return counterA->service<ConnectivityService>().isOnline() == online && counterB->service<ConnectivityService>().isOnline() == online;
        }));
    }
    // A cash bill of `quantity` chai with a blank number, on the current counter.
    std::optional<InvoiceModel> sell(double quantity)
    {
        NewSale sale;
        SaleLine line;
        line.productId = chai;
        line.productName = QStringLiteral("Chai");
        line.quantity = quantity;
        line.unitPrice = test::rs(80);
        sale.items = {line};
        sale.totalAmount = sale.subtotal = sale.paidAmount = line.lineTotal();
        if (!test::run(invoicesProvider().createInvoice(sale)))
            return std::nullopt;
        return invoicesProvider().lastSaved();
    }

    QString chai;
};

TEST_F(PosSaleTwoCounterTest, BillsSoldOfflineOnTwoCountersMeetOnBoth)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    ProductModel p = ProductNotifier::draft();
    p.name = "Chai";
    p.sellingPrice = test::rs(80);
    p.stockQuantity = 10;
    ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
    chai = db().scalar("SELECT id FROM products WHERE name = 'Chai'").toString();
    ASSERT_FALSE(chai.isEmpty());
    sync();
    openCounterB();
    sync();
    ASSERT_EQ(db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {chai}).toDouble(), 10.0) << "counter B pulled the product";

    setOnline(false);
    counterA->makeCurrent();
    const std::optional<InvoiceModel> onA = sell(2);
    counterB->makeCurrent();
    const std::optional<InvoiceModel> onB = sell(3);
    ASSERT_TRUE(onA && onB);
    EXPECT_NE(onA->invoiceNumber, onB->invoiceNumber) << "each counter numbers its own bills";
    EXPECT_NE(onA->invoiceNumber.section('-', 1, 1), onB->invoiceNumber.section('-', 1, 1)) << "under its own counter tag";

    setOnline(true);
    for (AppContext* counter : {counterA, counterB.get()}) {
        counter->makeCurrent();
        sync();
    }
    // A synced before B's bill reached the backend: a second round brings it.
    counterA->makeCurrent();
    sync();

    for (AppContext* counter : {counterA, counterB.get()}) {
        counter->makeCurrent();
        const char* who = counter == counterA ? "counter A" : "counter B";
        SCOPED_TRACE(who);
        EXPECT_EQ(db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {chai}).toDouble(), 5.0);
        EXPECT_EQ(productsProvider().productById(chai)->stockQuantity, 5.0);
        const QList<InvoiceModel> bills = test::localBills();
        EXPECT_EQ(bills.size(), 2);
        for (const InvoiceModel& sold : {*onA, *onB}) {
            const auto found = std::find_if(bills.cbegin(), bills.cend(), [&](const InvoiceModel& b) { return b.id == sold.id; });
            ASSERT_NE(found, bills.cend()) << "lacks " << sold.invoiceNumber.toStdString();
            EXPECT_EQ(found->invoiceNumber, sold.invoiceNumber);
            // The other counter's lines come with the bills the store loads from the backend.
            EXPECT_TRUE(found->items && found->items->size() == 1) << sold.invoiceNumber.toStdString() << " without its line";
            const QList<QVariantMap> lines = db().query("SELECT product_id, quantity FROM invoice_items WHERE invoice_id = ?", {sold.id});
            ASSERT_EQ(lines.size(), 1) << sold.invoiceNumber.toStdString() << " without its stored line";
            EXPECT_EQ(lines.first().value("product_id").toString(), chai);
            EXPECT_EQ(lines.first().value("quantity").toDouble(), sold.items->first().quantity);
        }
    }
}

} // namespace
} // namespace tv
