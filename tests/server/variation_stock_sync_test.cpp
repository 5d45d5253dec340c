// A product with variations through the real backend: a movement that names a variation moves
// that variation's stock on the server as well as the product's figure, and two counters that
// sell variations while offline both end with the stock both sales leave.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

#include <QtCore/QStringList>

namespace tv {
namespace {

// The ids "s" and "l" are what movements and sale lines name. The two stocks add up to the 30 that
// the tests give the product, and Small stands before Large in every expected figure.
const char* const kShirtVariations = R"([{"id": "s", "name": "Small", "stock_quantity": 20}, {"id": "l", "name": "Large", "stock_quantity": 10}])";

// One test drives the server with SQL alone, the other goes through the stores of two counters.
// Both compare stock as short strings, the product's figure beside its variations', so that one
// comparison catches a change that reached only one of them.
class VariationStockSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("variation-stock", "Shirt House");
    }
    QString sql(const QString& statement) const { return harness->sql(statement); }
    // "figure|Small,Large" of a product on the server.
    QString serverStock(const QString& id) const
    {
        // The array is unfolded with its position and joined in that order, so the shirt reads
        // "30|20,10". A product with an empty array reads "30|": without coalesce the NULL of the
        // empty join would make the whole string NULL.
        return sql("SELECT p.stock_quantity || '|' || coalesce((SELECT string_agg(v->>'stock_quantity', ',' ORDER BY i) "
                   "FROM jsonb_array_elements(p.variations_json::jsonb) WITH ORDINALITY AS t(v, i)), '') FROM products p WHERE p.id = '"
                   + id + "'");
    }
    QString movement(const QString& id, const QString& product, const char* direction, double quantity, const QString& variation) const
    {
        // An empty variation is written as NULL, a movement of the product alone. The quantity is
        // given without a sign; the direction says which way the stock goes.
        return "INSERT INTO stock_movements (id, business_id, product_id, direction, quantity, reason, reference_type, variation_id) VALUES ('"
               + id + "', '" + business + "', '" + product + "', '" + direction + "', " + QString::number(quantity) + ", 'sale', 'invoice', "
               + (variation.isEmpty() ? QStringLiteral("NULL") : "'" + variation + "'") + ")";
    }
    QString product(const QString& id, double stock, const QString& variations) const
    {
        return "INSERT INTO products (id, business_id, name, stock_quantity, variations_json) VALUES ('" + id + "', '" + business + "', 'Shirt', "
               + QString::number(stock) + ", '" + variations + "')";
    }

    // The current counter's shirt with its variations; answers its id.
    static QString stockedShirt()
    {
        ProductModel p = ProductNotifier::draft();
        p.name = "Shirt";
        p.sellingPrice = test::rs(1000);
        p.stockQuantity = 30;
        p.variationsJson = QString::fromUtf8(kShirtVariations);
        EXPECT_TRUE(test::run(productsProvider().addProduct(p)));
        // The new product's id is found by its name, so only one shirt may be listed. An empty
        // answer means that it was not, and the caller checks for that.
        for (const ProductModel& listed : productsProvider().state().list())
            if (listed.name == "Shirt")
                return listed.id;
        return {};
    }
    // A bill on this counter selling the units of each variation.
    static void sell(const QString& shirt, const QList<std::pair<QString, double>>& units)
    {
        // Each variation becomes a line of the same bill. 3 Small and 1 Large at 1000 make 3000 +
        // 1000 = 4000, paid in full, so no customer is needed.
        NewSale s;
        for (const auto& [variation, quantity] : units) {
            SaleLine l;
            l.productId = shirt;
            l.productName = "Shirt (" + variation + ")";
            l.variationId = variation;
            l.quantity = quantity;
            l.unitPrice = test::rs(1000);
            s.items << l;
            s.subtotal += l.lineTotal();
        }
        s.totalAmount = s.paidAmount = s.subtotal;
        ASSERT_TRUE(test::run(invoicesProvider().createInvoice(s)));
    }
    static void pullHere()
    {
        // The sync brings rows into the database; the product store shows them only after it has
        // loaded again.
        test::run(SyncEngine::instance().syncAll(true));
        test::run(productsProvider().loadProducts());
    }
    // "Small,Large|shown" as this counter's list and its file hold them.
    static QString stockHere(const QString& shirt)
    {
        // Both the store's list and the database row are read, so a stock changed in only one of
        // them shows in the answer.
        const ProductModel listed = productsProvider().productById(shirt).value_or(ProductModel{});
        QStringList parts;
        for (const ProductVariation& v : listed.variations())
            parts << QString::number(v.stockQuantity);
        ProductModel stored;
        // This model serves only to parse the stored text; its other fields are not read.
        stored.variationsJson = OfflineDatabase::instance().connection().scalar("SELECT variations_json FROM products WHERE id = ?", {shirt}).toString();
        QStringList file;
        for (const ProductVariation& v : stored.variations())
            file << QString::number(v.stockQuantity);
        return parts.join(',') + '|' + QString::number(listed.stockOnHand()) + " file " + file.join(',');
    }
};

TEST_F(VariationStockSyncTest, AMovementMovesItsVariationOnTheServerAndAPlainOneTheProductAlone)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString shirt = "11111111-0000-4000-8000-000000000001";
    sql(product(shirt, 30, kShirtVariations));
    ASSERT_EQ(serverStock(shirt), "30|20,10");
    // The steps build on one another, so each expected stock is what remains after all steps so
    // far, and they cannot be reordered or dropped alone.
    struct Step {
        const char* what;
        QString statement;
        const char* stock;
    };
    // Kept by name because four later steps change or remove this same movement.
    const QString m1 = "22222222-0000-4000-8000-000000000001";
    // A changed movement counts by its difference. From 31|17,10, editing the sale from 3 to 4
    // takes one more: 30|16,10. Moving it to Large gives Small its 4 back and takes them from
    // Large, 30|20,6, with the product's figure unchanged. Removing it returns the 4 to Large and
    // to the product: 34|20,10.
    const QList<Step> steps{
        {"3 Small sold", movement(m1, shirt, "stock_out", 3, "s"), "27|17,10"},
        {"a movement without a variation moves the product alone", movement("22222222-0000-4000-8000-000000000002", shirt, "stock_in", 5, ""),
         "32|17,10"},
        {"a variation the product no longer has moves the product alone",
         movement("22222222-0000-4000-8000-000000000003", shirt, "stock_out", 1, "gone"), "31|17,10"},
        {"the sale sent again", "UPDATE stock_movements SET quantity = 3 WHERE id = '" + m1 + "'", "31|17,10"},
        {"the sale edited to 4", "UPDATE stock_movements SET quantity = 4 WHERE id = '" + m1 + "'", "30|16,10"},
        {"the sale moved to Large", "UPDATE stock_movements SET variation_id = 'l' WHERE id = '" + m1 + "'", "30|20,6"},
        {"the sale removed", "DELETE FROM stock_movements WHERE id = '" + m1 + "'", "34|20,10"},
        // The product's own figure is ignored the same way (an edit of a product pushes no stock).
        {"a product row's own variation stock is ignored; a new variation brings its own",
         R"(UPDATE products SET name = 'Shirt 2', variations_json = '[{"id": "s", "name": "Small", "stock_quantity": 99}, )"
         R"({"id": "l", "name": "Large", "stock_quantity": 10}, {"id": "x", "name": "XL", "stock_quantity": 4}]' WHERE id = ')"
             + shirt + "'",
         "34|20,10,4"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        sql(step.statement);
        EXPECT_EQ(serverStock(shirt), step.stock);
    }
    EXPECT_EQ(sql("SELECT name FROM products WHERE id = '" + shirt + "'"), "Shirt 2") << "the rest of the edit stays";

    // A product that reaches the server after the movements of its variations takes them in.
    const QString late = "11111111-0000-4000-8000-000000000002";
    // The movement is stored while its product does not exist yet. When the product arrives with
    // 30|20,10, the 2 Small already sold come off both figures: 28|18,10.
    sql(movement("22222222-0000-4000-8000-000000000004", late, "stock_out", 2, "s"));
    sql(product(late, 30, kShirtVariations));
    EXPECT_EQ(serverStock(late), "28|18,10");
}

TEST_F(VariationStockSyncTest, TwoCountersSellingVariationsOfflineBothEndWithWhatBothSalesLeave)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    SyncEngine::instance().initialize();
    const QString shirt = stockedShirt();
    ASSERT_FALSE(shirt.isEmpty());
    // The shirt must be on the server before counter B opens, since B gets it from there.
    pushHere();
    EXPECT_EQ(serverStock(shirt), "30|20,10");

    openCounterB();
    SyncEngine::instance().initialize();
    pullHere();
    ASSERT_EQ(stockHere(shirt), "20,10|30 file 20,10") << "counter B has the shirt";

    // Offline, B sells 3 Small and 1 Large in one bill, A 2 Small and 2 Large in two.
    goOnline(false);
    counterB->makeCurrent();
    // Four units leave B with 26, and A's four below leave it with 26 as well. Offline, each
    // counter knows only its own sales.
    sell(shirt, {{"s", 3}, {"l", 1}});
    EXPECT_EQ(stockHere(shirt), "17,9|26 file 17,9") << "counter B at once";
    counterA->makeCurrent();
    sell(shirt, {{"s", 2}});
    sell(shirt, {{"l", 2}});
    EXPECT_EQ(stockHere(shirt), "18,8|26 file 18,8") << "counter A at once";

    goOnline(true);
    counterA->makeCurrent();
    pushHere();
    counterB->makeCurrent();
    pushHere();
    // All eight units are off: 30 - 8 = 22, Small 20 - 3 - 2 = 15, Large 10 - 1 - 2 = 7. Had the
    // counters sent their stock figures instead of movements, the later push would have left 26.
    EXPECT_EQ(serverStock(shirt), "22|15,7");
    // A pushed before B's sale was on the server, so A has to pull as well as B.
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        pullHere();
        EXPECT_EQ(stockHere(shirt), "15,7|22 file 15,7") << (c == counterA ? "counter A" : "counter B");
    }
    // Four lines in three bills: B's bill has one of each variation, and A's two bills have one
    // line each.
    EXPECT_EQ(sql("SELECT string_agg(variation_id, ',' ORDER BY variation_id) FROM invoice_items WHERE product_id = '" + shirt + "'"), "l,l,s,s")
        << "every line keeps the variation it sold";
}

} // namespace
} // namespace tv
