// A keyboard-wedge scanner typing a product code into a framed page finds the product in the
// product store, variations included, and puts it into the counter's basket; a bill number opens
// the scanned-slip sheet; a code no product answers to stays unknown.
#include "app_main.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/scanned_slip_action_sheet.h"
#include "features/products/state/product_notifier.h"
#include "features/shell/services/scan_catalog.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

// Types codes as key presses into a focused page and checks where they end up: the snack bar text,
// the route, the basket lines or the slip sheet. SetUp points the shared providers at one shop
// with the connection off and an empty basket. A test then stores its products, frames the
// customer page and types a code ended by Return. The basket, the catalogue and the clock outlive
// a single test, so TearDown puts them back. A second scan inside one test needs the last message
// cleared first.
const QString kScanShop = QStringLiteral("c0000000-0000-4000-8000-00000000000c");

class ProductScanCatalogTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The clock is a member of this fixture and is installed by address, so TearDown must take
        // it out again before the fixture is destroyed.
        Clock::setInstance(&clock);
        test::fakeConnectivity().set(false);
        registerPages(); // installs the product store's catalogue
        DesktopLayoutScaffold::setMultiDeviceOpener({});
        KitTheme::apply(isDarkProvider());
        // scan() waits for any message at all, so one left from before would end its wait before
        // the code was handled.
        SnackBar::clearLast();
        // Set before any product exists. The row written straight to the file further down carries
        // this same id as its business_id.
        test::run(BusinessService::instance().setActiveBusinessId(kScanShop));
        cartProvider().clearCart();
    }
    void TearDown() override
    {
        cartProvider().clearCart();
        // The page is destroyed while the catalogue and the clock are still installed, so nothing
        // it does on its way out finds them gone.
        page.reset();
        ScanCatalog::install(nullptr);
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    // The default stock of 100 keeps the stock limit out of the way; a test about the limit passes
    // its own figure.
    void addProduct(const QString& name, const QString& barcode, std::optional<QString> variationsJson = std::nullopt, double stock = 100)
    {
        ProductModel draft = ProductNotifier::draft();
        draft.stockQuantity = stock;
        draft.name = name;
        draft.barcode = barcode;
        draft.variationsJson = std::move(variationsJson);
        draft.sellingPrice = Money::fromRupees(150);
        ASSERT_TRUE(test::run(productsProvider().addProduct(draft)));
    }
    // The page comes straight from the registry and the router is told its location separately.
    // That lets a test see whether a scan moved the counter on: the location becomes "/pos", or
    // stays "/customers".
    void framedCustomerPage()
    {
        routerProvider().go("/customers");
        page.reset(PageRegistry::instance().create(QStringLiteral("CustomerListScreen"), {}));
        page->resize(1366, 768);
        page->show();
        test::settle();
        page->setFocus();
    }
    // Keys go to whichever widget has the focus, or to the page when none has. Nothing is waited
    // for here, so the caller waits for the result it expects.
    void type(const QString& code)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page.get();
        QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
    }
    void scan(const QString& code)
    {
        type(code);
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    }
    // Matches the whole line name, which for a variation includes its name in brackets, as in
    // "T-Shirt (Red)". Gives nullptr when no line has it.
    static const CartLineItem* lineOf(const QString& name)
    {
        for (const CartLineItem& line : cartProvider().state().lines)
            if (line.name == name)
                return &line;
        return nullptr;
    }

    test::FakeClock clock;
    std::unique_ptr<QWidget> page;
};

TEST_F(ProductScanCatalogTest, AWedgeScanOfAProductCodeReachesTheProduct)
{
    addProduct("Sugar 1kg", "8964000123456");
    addProduct("T-Shirt", "8964000999999", R"([{"id":"v-red","name":"Red","barcode":"TS-RED-01","stock_quantity":20}])");

    framedCustomerPage();
    scan("8964000123456");
    EXPECT_EQ(SnackBar::lastText(), "Scanned Sugar 1kg — Added to POS Cart!");
    EXPECT_EQ(routerProvider().location(), "/pos");

    // The catalogue is asked directly, without the basket. "ts red 01" still finds "TS-RED-01", so
    // neither letter case nor the separator has to match.
    const auto variation = scanCatalogProvider().resolveScannedCode("ts red 01");
    ASSERT_TRUE(variation);
    EXPECT_EQ(variation->name, "T-Shirt");
    EXPECT_EQ(variation->variationId, "v-red");

    SnackBar::clearLast();
    framedCustomerPage();
    scan("5555-0000");
    EXPECT_EQ(SnackBar::lastText(), "Scanned \"5555-0000\" — not found in Stock Book or Bill Book.");
}

// A product another counter added, in the file only: the scan finds it by its code and puts it
// into the basket at the file's price, and the catalogue is never read whole.
TEST_F(ProductScanCatalogTest, AProductOnlyTheFileHoldsIsScannedIntoTheBasket)
{
    // Written past productsProvider(), so the provider has not been told of this product. The 540
    // in the column is rupees, as the price check below shows.
    OfflineDatabase::instance().connection().run(
        "INSERT INTO products (id, business_id, name, barcode, selling_price, sale_unit, stock_quantity, is_active) "
        "VALUES ('far-ghee', ?, 'Ghee 1kg', '8964000777777', 540, 'Pcs', 6, 1)",
        {kScanShop});
    framedCustomerPage();
    scan("8964000777777");
    EXPECT_EQ(SnackBar::lastText(), "Scanned Ghee 1kg — Added to POS Cart!");
    const CartLineItem* line = lineOf("Ghee 1kg");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->productId, "far-ghee");
    EXPECT_EQ(line->retailUnitPrice, Money::fromRupees(540));
    // The test itself never adds or lists through the provider, so a whole read could come only
    // from the page or the scan.
    EXPECT_FALSE(productsProvider().listAsked()) << "the scan asked for the whole list";
    EXPECT_EQ(productsProvider().wholeReads(), 0);
}

TEST_F(ProductScanCatalogTest, TheScannedProductIsReallyInTheBasket)
{
    addProduct("Sugar 1kg", "8964000123456");
    addProduct("T-Shirt", "8964000999999", R"([{"id":"v-red","name":"Red","barcode":"TS-RED-01","stock_quantity":20}])");

    framedCustomerPage();
    // The figure before the star is the quantity: "3*8964000123456" looks up 8964000123456 and
    // puts 3 in the basket. A code without it puts in 1, as the shirt shows.
    scan("3*8964000123456");
    EXPECT_EQ(SnackBar::lastText(), "Scanned Sugar 1kg — Added to POS Cart!");
    const CartLineItem* sugar = lineOf("Sugar 1kg");
    ASSERT_TRUE(sugar) << "the message says it is in the basket";
    EXPECT_DOUBLE_EQ(sugar->quantity, 3);

    SnackBar::clearLast();
    framedCustomerPage();
    scan("TS-RED-01");
    const CartLineItem* shirt = lineOf("T-Shirt (Red)");
    ASSERT_TRUE(shirt);
    EXPECT_EQ(shirt->variationId, "v-red");
    EXPECT_DOUBLE_EQ(shirt->quantity, 1);
}

TEST_F(ProductScanCatalogTest, TheBasketKeepsToTheStockAsAtTheCounter)
{
    addProduct("Empty Jar", "2002", std::nullopt, 0);
    framedCustomerPage();
    scan("2002");
    EXPECT_EQ(SnackBar::lastText(), "Stock limit reached for Empty Jar (0 left)");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    EXPECT_TRUE(cartProvider().state().lines.isEmpty());
    EXPECT_EQ(routerProvider().location(), "/customers") << "nothing was added: the counter does not open";
}

TEST_F(ProductScanCatalogTest, ABillNumberOpensTheScannedSlipSheet)
{
    addProduct("Sugar 1kg", "8964000123456");
    framedCustomerPage();
    // type() and not scan(), because the expected result is a sheet and not a message.
    type("INV-5555");
    ScannedSlipActionSheet* sheet = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (sheet = page->window()->findChild<ScannedSlipActionSheet*>()) != nullptr; }));
    EXPECT_EQ(sheet->findChild<QLabel*>("slipVerdict")->text(), "Slip token recognized");
    EXPECT_EQ(sheet->findChild<QLabel*>("slipTitle")->text(), "Scanned Slip: INV-5555");
    EXPECT_TRUE(cartProvider().state().lines.isEmpty());
    // The sheet is closed and its events handled before TearDown destroys the page it was opened
    // over.
    sheet->reject();
    test::settle();
}

} // namespace
} // namespace tv
