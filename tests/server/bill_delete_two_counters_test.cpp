// A bill deleted on two counters of one shop through the real backend: the goods come back once,
// however many counters delete it before they hear of each other, a counter that has the bill
// but not yet its lines gives back what the bill sold, or deletes nothing, and what the selling
// counter sends of the bill after the delete moves no stock.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "support/local_bills.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

constexpr double kOpening = 10;
constexpr double kSold = 3;

class BillDeleteTwoCountersTest : public test::TwoCounterTest {
protected:
    // Counter A stocks Chai and sells 3 in one bill; counter B has the product and the bill with
    // its line. A is current afterwards.
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("bill-delete", "Chai Corner");
        SyncEngine::instance().initialize();
        product = stockedProduct("Chai", kOpening, test::rs(100));
        ASSERT_FALSE(product.isEmpty());
        NewSale s;
        SaleLine l;
        l.productId = product;
        l.productName = "Chai";
        l.quantity = kSold;
        l.unitPrice = test::rs(100);
        s.items << l;
        s.subtotal = s.totalAmount = s.paidAmount = l.lineTotal();
        ASSERT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        bill = invoicesProvider().lastSaved()->id;
        pushHere();

        openCounterB();
        SyncEngine::instance().initialize();
        pullHere();
        ASSERT_TRUE(test::waitUntil([this] { return linesHere() == 1; })) << "B never had the bill's line";
        ASSERT_EQ(stockHere(), kOpening - kSold);
        counterA->makeCurrent();
    }
    static void pullHere()
    {
        test::run(SyncEngine::instance().syncAll(true));
        test::run(productsProvider().loadProducts());
        test::run(invoicesProvider().loadInvoices());
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    double stockHere() const { return productsProvider().productById(product).value_or(ProductModel{}).stockQuantity; }
    double storedStockHere() const { return db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {product}).toDouble(); }
    double serverStock() const { return serverStockOf(product); }
    int linesHere() const { return db().scalar("SELECT count(*) FROM invoice_items WHERE invoice_id = ?", {bill}).toInt(); }
    // Everything a refused delete could have touched on this counter.
    static QList<QList<QVariantMap>> everythingHere()
    {
        QList<QList<QVariantMap>> all;
        for (const char* t : {"invoices", "invoice_items", "transactions", "cash_entries", "stock_movements", "products", "vouchers", "_sync_queue"})
            all.append(db().query(QByteArray("SELECT * FROM ") + t + " ORDER BY 1"));
        return all;
    }

    // A sells 2 Chai offline; only the bill and the rows of the tables not held back reach the
    // server, the rest wait on A. Answers the bill's id.
    QString sellReachingServerWithout(const QStringList& heldBack)
    {
        goOnline(false);
        counterA->makeCurrent();
        NewSale s;
        SaleLine l;
        l.productId = product;
        l.productName = "Chai";
        l.quantity = 2;
        l.unitPrice = test::rs(100);
        s.items << l;
        s.subtotal = s.totalAmount = s.paidAmount = l.lineTotal();
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        const QString id = invoicesProvider().lastSaved()->id;
        for (const QString& table : heldBack)
            db().run("UPDATE _sync_queue SET status = 'held' WHERE table_name = ?", {table});
        goOnline(true);
        counterA->makeCurrent();
        test::run(SyncEngine::instance().pushPendingChanges());
        EXPECT_TRUE(test::waitUntil([] { return db().scalar("SELECT count(*) FROM _sync_queue WHERE status <> 'held'").toInt() == 0; }));
        return id;
    }

    QString product, bill;
};

TEST_F(BillDeleteTwoCountersTest, TwoCountersDeletingOneBillBeforeHearingOfEachOtherGiveItsGoodsBackOnce)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // Neither counter reaches the server while both delete the bill.
    goOnline(false);
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(invoicesProvider().deleteInvoice(bill))) << invoicesProvider().lastError().value_or("").toStdString();
    EXPECT_EQ(stockHere(), kOpening);
    counterB->makeCurrent();
    ASSERT_TRUE(test::run(invoicesProvider().deleteInvoice(bill))) << invoicesProvider().lastError().value_or("").toStdString();
    EXPECT_EQ(stockHere(), kOpening);

    goOnline(true);
    counterA->makeCurrent();
    pushHere();
    counterB->makeCurrent();
    pushHere();
    EXPECT_EQ(serverStock(), kOpening) << "the server took the goods back twice";
    EXPECT_EQ(harness->sql("SELECT count(*) FROM stock_movements WHERE reference_id = '" + bill + "' AND direction = 'stock_in'"), "1");

    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        pullHere();
        EXPECT_EQ(stockHere(), kOpening) << (c == counterA ? "counter A" : "counter B");
        EXPECT_EQ(storedStockHere(), kOpening) << (c == counterA ? "counter A" : "counter B");
    }
}

TEST_F(BillDeleteTwoCountersTest, ABillWhoseLinesHaveNotArrivedIsDeletedWithThemOrNotAtAll)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // B has the bill, as a pull brings it before its lines.
    counterB->makeCurrent();
    db().run("DELETE FROM invoice_items WHERE invoice_id = ?", {bill});
    ASSERT_EQ(linesHere(), 0);

    // Offline the lines cannot be had: the delete is refused and nothing changes.
    goOnline(false);
    counterB->makeCurrent();
    const QList<QList<QVariantMap>> before = everythingHere();
    EXPECT_FALSE(test::run(invoicesProvider().deleteInvoice(bill)));
    EXPECT_EQ(invoicesProvider().lastError().value_or(""),
              "This bill's lines have not reached this PC yet. Connect to the internet and try again.");
    EXPECT_TRUE(everythingHere() == before) << "a refused delete wrote something";
    EXPECT_EQ(stockHere(), kOpening - kSold);

    // Online the delete fetches them first and gives the goods back.
    goOnline(true);
    counterB->makeCurrent();
    ASSERT_TRUE(test::run(invoicesProvider().deleteInvoice(bill))) << invoicesProvider().lastError().value_or("").toStdString();
    EXPECT_EQ(stockHere(), kOpening);
    pushHere();
    EXPECT_EQ(serverStock(), kOpening);
    pullHere();
    EXPECT_EQ(stockHere(), kOpening);

    // A bill with an amount but no lines anywhere (written by hand) still deletes, moving nothing.
    const QString handWritten = QUuid::createUuid().toString(QUuid::WithoutBraces);
    harness->sql("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status) VALUES ('" + handWritten + "', '"
                 + business + "', 'HW-1', 500, 500, 'paid')");
    pullHere();
    ASSERT_TRUE(test::waitUntil([&] { return test::localBill(handWritten).has_value(); })) << "B never had the hand-written bill";
    ASSERT_TRUE(test::run(invoicesProvider().deleteInvoice(handWritten))) << invoicesProvider().lastError().value_or("").toStdString();
    EXPECT_EQ(stockHere(), kOpening);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM stock_movements WHERE reference_id = ?", {handWritten}).toInt(), 0);
}

TEST_F(BillDeleteTwoCountersTest, WhatTheSellingCounterSendsOfABillAfterItsDeleteMovesNoStock)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    struct Case {
        const char* what;
        QStringList heldBack;
    };
    const QList<Case> cases{
        {"neither its line nor its movement had reached the server", {"invoice_items", "stock_movements"}},
        {"its movement had reached the server, its line had not", {"invoice_items"}},
        {"its line had reached the server, its movement had not", {"stock_movements"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = serverStock();
        const QString late = sellReachingServerWithout(c.heldBack);

        // B deletes the bill online, with whatever line the server could give it.
        counterB->makeCurrent();
        pullHere();
        ASSERT_TRUE(test::waitUntil([&] { return test::localBill(late).has_value(); })) << "B never had the bill";
        ASSERT_TRUE(test::run(invoicesProvider().deleteInvoice(late))) << invoicesProvider().lastError().value_or("").toStdString();
        pushHere();

        // A's held rows go now: they are dropped as late, and the stock is as before the sale.
        counterA->makeCurrent();
        db().run("UPDATE _sync_queue SET status = 'pending' WHERE status = 'held'");
        pushHere();
        EXPECT_EQ(serverStock(), before) << "the deleted bill moved the stock on the server";
        EXPECT_EQ(harness->sql("SELECT count(*) FROM invoice_items WHERE invoice_id = '" + late + "'"), "0");
        for (AppContext* counter : {counterA, counterB.get()}) {
            counter->makeCurrent();
            pullHere();
            EXPECT_EQ(storedStockHere(), before) << (counter == counterA ? "counter A" : "counter B");
            EXPECT_TRUE(test::waitUntil([&] { return db().scalar("SELECT count(*) FROM invoices WHERE id = ?", {late}).toInt() == 0; }))
                << (counter == counterA ? "counter A" : "counter B") << " still has the bill";
        }
    }
}

} // namespace
} // namespace tv
