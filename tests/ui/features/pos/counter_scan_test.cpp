// Scans at the counter, driven through a search field like the counter's: a product goes into
// the basket and the field empties for the next scan, a stock limit refuses it, an unknown code
// offers "Add Item" with the code, Enter on a short number only filters, a slip opens its sheet.
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/counter_scan.h"
#include "features/pos/widgets/scanned_slip_action_sheet.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// Feeds scanned and typed codes to the counter's scan functions and checks the basket, the message
// shown, the search field and the slip sheet. The fixture builds a small window with a search
// field and a second widget that can take the focus, and hands it to the scan code through hooks
// that clear or focus the field and record requests to add an item. The basket is shared between
// tests, so it is emptied before and after each one. Scans go in directly, while typed text goes
// through the submit function, whose result tells whether the text was taken as a code.
class CounterScanTest : public test::ProductsScreenTest<QWidget> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        cartProvider().clearCart();
        screen = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(screen.get());
        search = new QLineEdit(screen.get());
        search->setObjectName("posSearchField");
        column->addWidget(search);
        other = new QPushButton("Tiles", screen.get());
        column->addWidget(other);
        screen->resize(1366, 768);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        hooks.screen = screen.get();
        hooks.clearSearch = [this] { search->clear(); };
        hooks.focusSearch = [this] { search->setFocus(); };
        hooks.openAddItem = [this](const QString& code) { addItemAsked.append(code); };
    }
    void TearDown() override
    {
        cartProvider().clearCart();
        ProductsScreenTest::TearDown();
    }
    static double inBasket(const QString& productId) { return cartProvider().state().quantityForProduct(productId); }
    ScannedSlipActionSheet* openSheet() const { return screen->window()->findChild<ScannedSlipActionSheet*>(); }

    QLineEdit* search = nullptr;
    QPushButton* other = nullptr;
    CounterScanHooks hooks;
    QStringList addItemAsked;
};

TEST_F(CounterScanTest, AScanPutsTheLineInTheBasketAndReadiesTheSearchForTheNext)
{
    // The 10 is the stock, which the limit message in the next test reports as what is left.
    const ProductModel sugar = addListed("Sugar 1kg", 10, [](ProductModel& p) { p.barcode = "8964000123456"; });
    search->setText("8964");
    // Moves the focus away first, so that finding it in the search field afterwards proves the
    // scan put it there.
    other->setFocus();

    // The number before the sign is the quantity and the rest is the barcode, so this adds 2.
    handleCounterScan("2*8964000123456", hooks);
    EXPECT_DOUBLE_EQ(inBasket(sugar.id), 2);
    EXPECT_EQ(SnackBar::lastText(), "Added 2× Sugar 1kg");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(search->hasFocus()) << "autoFocusSearch is on by default";

    // A fraction, spaces and the letter x are accepted too. The quantity is added to the line
    // already there: 2 + 0.5 = 2.5.
    handleCounterScan("0.5 x 8964000123456", hooks);
    EXPECT_DOUBLE_EQ(inBasket(sugar.id), 2.5);
    EXPECT_EQ(SnackBar::lastText(), "Added 0.5× Sugar 1kg");
}

TEST_F(CounterScanTest, TheStockLimitRefusesAlsoAnEmptyStockAndKeepsTheSearch)
{
    const ProductModel sugar = addListed("Sugar 1kg", 10, [](ProductModel& p) { p.barcode = "1001"; });
    const ProductModel jar = addListed("Empty Jar", 0, [](ProductModel& p) { p.barcode = "2002"; });
    // Takes 8 of the 10 in stock, which is allowed and sets up the refusal below.
    handleCounterScan("8*1001", hooks);
    ASSERT_DOUBLE_EQ(inBasket(sugar.id), 8);

    search->setText("3*1001");
    // The limit counts what the basket already holds: 8 + 3 = 11 is over 10. The scan is refused
    // whole instead of being cut to the 2 that would still fit, and the message names the full
    // stock of 10.
    handleCounterScan("3*1001", hooks);
    EXPECT_DOUBLE_EQ(inBasket(sugar.id), 8);
    EXPECT_EQ(SnackBar::lastText(), "Stock limit reached for Sugar 1kg (10 left)");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    EXPECT_EQ(search->text(), "3*1001");

    handleCounterScan("2002", hooks);
    EXPECT_DOUBLE_EQ(inBasket(jar.id), 0) << "nothing is left to sell";
    EXPECT_EQ(SnackBar::lastText(), "Stock limit reached for Empty Jar (0 left)");
}

TEST_F(CounterScanTest, AnUnknownCodeOffersAddItemWithTheCode)
{
    search->setText("12345");
    EXPECT_TRUE(submitCounterSearch("12345", hooks));
    // The bill book is searched asynchronously before the code is called unknown, so the message
    // comes after the submit has returned.
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); })) << "once the bill book has no bill of that number";
    EXPECT_EQ(SnackBar::lastText(), "Barcode \"12345\" not found.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(search->text(), "12345") << "the search keeps its text";
    EXPECT_TRUE(cartProvider().state().lines.isEmpty());
    // The message bar may be gone by now, so it is checked for null before its button is looked
    // up.
    auto* add = SnackBar::current() ? SnackBar::current()->findChild<QPushButton*>("snackBarAction") : nullptr;
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), "Add Item");
    // The button passes the code to the openAddItem hook, which the fixture records in a list.
    // Comparing the whole list also shows that it was asked exactly once.
    add->click();
    test::settle();
    EXPECT_EQ(addItemAsked, QStringList{"12345"});
}

TEST_F(CounterScanTest, EnterOnAShortNumberOnlyFilters)
{
    search->setText("1234");
    // Four digits are not taken as a code, while the five in the test above are. False tells the
    // caller that the text stays a filter.
    EXPECT_FALSE(submitCounterSearch("1234", hooks));
    // Lets pending work finish, so a late "not found" message would be caught by the next check.
    test::settle();
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    EXPECT_EQ(search->text(), "1234");
    EXPECT_FALSE(submitCounterSearch("   ", hooks));
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

TEST_F(CounterScanTest, ABillNumberOpensTheSlipSheetAndEmptiesTheSearch)
{
    search->setText("INV-7777");
    EXPECT_TRUE(submitCounterSearch("INV-7777", hooks));
    // The sheet opens after the bill lookup, not within the submit call.
    ASSERT_TRUE(test::waitUntil([this] { return openSheet() != nullptr; }));
    EXPECT_TRUE(search->text().isEmpty());
    ScannedSlipActionSheet* sheet = openSheet();
    // No such bill is stored here, so the number is recognised by its form alone. The sheet still
    // opens, but without the buttons that need a bill.
    EXPECT_EQ(sheet->findChild<QLabel*>("slipVerdict")->text(), "Slip token recognized");
    EXPECT_EQ(sheet->findChild<QLabel*>("slipTitle")->text(), "Scanned Slip: INV-7777");
    EXPECT_FALSE(sheet->findChild<QPushButton*>("slipOpenButton")) << "no bill of this bill book: nothing to open";
    EXPECT_FALSE(sheet->findChild<QPushButton*>("slipReturnButton"));
    EXPECT_TRUE(cartProvider().state().lines.isEmpty());
    sheet->reject();
    test::settle();
}

TEST_F(CounterScanTest, ABillOfTheBookOpensWithItsSlipWhateverItsNumberLooksLike)
{
    const QString shop = test::run(BusinessService::instance().getActiveBusinessId());
    // One bill has a number that would otherwise just filter, the other has the form of a slip
    // number. Both are stored under the active business.
    for (const auto& [id, number] : {std::pair{"b-typed", "1234"}, std::pair{"b-counter", "INV-K7Q2-0042"}})
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
            "invoices", id,
            {{"business_id", shop}, {"invoice_number", number}, {"total_amount", 100.0}, {"status", "paid"},
             {"created_at", "2026-03-02T09:00:00.000"}})));
    // The second number is typed in small letters with spaces around it, and must still find the
    // stored INV-K7Q2-0042.
    for (const char* typed : {"1234", " inv-k7q2-0042 "}) {
        SCOPED_TRACE(typed);
        search->setText(typed);
        // The result is not checked, because "1234" gives false in the test above even though a
        // stored bill of that number opens its sheet.
        submitCounterSearch(typed, hooks);
        ASSERT_TRUE(test::waitUntil([this] { return openSheet() != nullptr; }));
        EXPECT_TRUE(search->text().isEmpty());
        ScannedSlipActionSheet* sheet = openSheet();
        EXPECT_TRUE(sheet->findChild<QPushButton*>("slipOpenButton")) << "the bill found can be opened";
        sheet->reject();
        // The old sheet must be gone before the next pass, or openSheet would find it and the wait
        // there would end too early.
        ASSERT_TRUE(test::waitUntil([this] { return openSheet() == nullptr; }));
    }
}

} // namespace
} // namespace tv
