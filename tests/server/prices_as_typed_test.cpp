// Prices read from an import file and typed into the quick stock entry keep their paisas on
// this PC and on the backend (99.99 stays 99.99); a number no price can hold is named, not stored.
#include "core/offline/sync_engine.h"
#include "features/products/services/quick_stock_drafts.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_csv_importer.h"
#include "support/money_printer.h"
#include "support/qt_text_printer.h"
#include "support/queue_drain.h"
#include "support/two_counter_test.h"
#include "support/products_listed.h"

namespace tv {
namespace {

// Follows typed price text through its two ways in, the CSV import and the quick stock drafts,
// down to the stored rows. Each test first checks the amounts in the product list of this PC as
// whole paisas, then drains the sync queue and compares the backend's row as text. Both mix
// readable prices with 1e20, so the refusal is checked beside amounts that must still go through.
const QByteArray kHeader = "name,barcode,sku,purchase_price,selling_price,wholesale_price,opening_stock,category,brand,unit,rack\r\n";

class PricesAsTypedTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("prices", "Noor Traders");
        SyncEngine::instance().initialize();
        // The tests look products up in the provider's list, so they start only once it is there.
        ASSERT_TRUE(test::waitUntil([] { return test::productsListed(); }));
    }
    // Gives the first exact match; the tests call value() on the result, which throws and so fails
    // the test when the product is missing.
    static std::optional<ProductModel> named(const QString& name)
    {
        for (const ProductModel& p : productsProvider().state().list())
            if (p.name == name)
                return p;
        return std::nullopt;
    }
    // The backend's copy of a product's three prices, as "cost selling wholesale".
    QString onServer(const QString& id)
    {
        // The cast gives each price two decimals, so 80.5 reads "80.50". In SQL one NULL price
        // would make the whole joined text NULL.
        return harness->sql("SELECT purchase_price::numeric(14,2) || ' ' || selling_price::numeric(14,2) || ' ' || "
                            "wholesale_price::numeric(14,2) FROM products WHERE id = '" + id + "'");
    }
};

TEST_F(PricesAsTypedTest, AnImportKeepsThePaisasOfEachPrice)
{
    if (!harness)
        GTEST_SKIP() << "no backend";
    // Rows may stop before the last columns. 1.2e3 is a readable price, 1200 rupees, while 1e20 is
    // not.
    const StockImportReport report = test::run(importStockCsv(productsProvider(), kHeader +
                                                                                  "Basmati 1kg,,,80.5,99.99,95.05,10\r\n"
                                                                                  "Too dear,,,,1e20,,\r\n"
                                                                                  "Tea 950g,,,1.2e3,1450.5,,\r\n"));
    const ProductModel basmati = named("Basmati 1kg").value();
    EXPECT_EQ(basmati.purchasePrice, Money::fromPaisas(8050));
    EXPECT_EQ(basmati.sellingPrice, Money::fromPaisas(9999));
    EXPECT_EQ(basmati.wholesalePrice, Money::fromPaisas(9505));
    const ProductModel tea = named("Tea 950g").value();
    EXPECT_EQ(tea.purchasePrice, test::rs(1200));
    EXPECT_EQ(tea.sellingPrice, Money::fromPaisas(145050));

    EXPECT_EQ(report.added, 2);
    EXPECT_FALSE(named("Too dear"));
    ASSERT_EQ(report.skipped.size(), 1) << "a selling price no amount can hold is named";
    EXPECT_EQ(report.skipped.first().line, 3);
    EXPECT_EQ(report.skipped.first().fault, stock_csv::RowFault::numberTooLarge);

    ASSERT_TRUE(test::drainQueue()) << "still waiting: " << test::waitingChanges();
    EXPECT_EQ(onServer(basmati.id), "80.50 99.99 95.05");
}

TEST_F(PricesAsTypedTest, AQuickEntryKeepsThePaisasTyped)
{
    if (!harness)
        GTEST_SKIP() << "no backend";
    // Starts from whole rupees, so any paisas seen later can only come from the drafts.
    ProductModel p = ProductNotifier::draft();
    p.name = "Basmati 1kg";
    p.purchasePrice = test::rs(80);
    p.sellingPrice = test::rs(100);
    p.wholesalePrice = test::rs(95);
    ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
    const ProductModel stored = named("Basmati 1kg").value();

    QuickStockDrafts drafts;
    drafts.edit(stored, DraftField::cost, "80.55");
    // The spaces around the number must not make it unreadable.
    drafts.edit(stored, DraftField::retail, " 99.99 ");
    drafts.edit(stored, DraftField::wholesale, "1e20");
    const QuickStockDrafts::Save save = drafts.collect(productsProvider().state().list());
    EXPECT_EQ(save.unreadable.size(), 1) << "a price no amount can hold is named";
    // EXPECT_EQ lets the test run on after a failure, and first() must not be called on an empty
    // list.
    if (!save.unreadable.isEmpty())
        EXPECT_EQ(save.unreadable.first().field, DraftField::wholesale);
    // One unreadable field does not hold back the product's other two prices: they still arrive as
    // one record.
    ASSERT_EQ(save.records.size(), 1);
    EXPECT_EQ(test::run(productsProvider().bulkUpdateProducts(save.records)), 1);

    const ProductModel now = named("Basmati 1kg").value();
    EXPECT_EQ(now.purchasePrice, Money::fromPaisas(8055));
    EXPECT_EQ(now.sellingPrice, Money::fromPaisas(9999));
    EXPECT_EQ(now.wholesalePrice, test::rs(95)) << "the unreadable price keeps its value";

    ASSERT_TRUE(test::drainQueue()) << "still waiting: " << test::waitingChanges();
    EXPECT_EQ(onServer(now.id), "80.55 99.99 95.00");
}

} // namespace
} // namespace tv
