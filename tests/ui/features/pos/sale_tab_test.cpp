// The counter's Sale tab: which products the product area shows, what a tile and a list row say,
// adding by tap without a stock test, and the quick add of a new item.
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/counter_category_rail.h"
#include "features/pos/widgets/counter_product_filter.h"
#include "features/pos/widgets/pos_weight_calculator_dialog.h"
#include "features/pos/widgets/quick_add_item_sheet.h"
#include "features/pos/widgets/sale_product_delegate.h"
#include "features/pos/widgets/sale_product_model.h"
#include "features/pos/widgets/sale_product_texts.h"
#include "features/pos/widgets/sale_tab.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

namespace tv {
namespace {

using namespace test;

// Works a real SaleTab over products the fixture stores first, then reads back what the product
// model, the search field, the tiles and the total label hold. The tests that need the tab build
// it after storing their products, show it at a counter's size and settle, since answers arrive
// later through the event loop. The basket lives in cartProvider(), outside the tab, so it is
// emptied before and after each test. Typed text and the chosen category feed one search, and
// isSearching() says when its answer is in.
class SaleTabTest : public test::ProductsScreenTest<SaleTab> {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the basket is cleared both times while
        // the fixture's surroundings still stand.
        ProductsScreenTest::SetUp();
        cartProvider().clearCart();
    }
    void TearDown() override
    {
        cartProvider().clearCart();
        ProductsScreenTest::TearDown();
    }
    // The names the product area shows once its search is answered, in name order.
    QStringList shownNames(const QString& query, const QString& category)
    {
        // When two cases in a row share a query, setText changes nothing, and selecting the
        // category alone has to bring the new list.
        screen->rail()->select(category);
        screen->searchField()->setText(query);
        // An EXPECT, because gtest's ASSERT macros return without a value and this method returns
        // a list.
        EXPECT_TRUE(waitUntil([this] { return !screen->isSearching(); })) << "the search answers";
        settle();
        QStringList names;
        // The model also has a row for the add entry, which is no product; productAt gives null
        // there and the row is left out of the names.
        for (int row = 0; row < screen->productModel()->rowCount(); ++row)
            if (const ProductModel* p = screen->productModel()->productAt(row))
                names << p->name;
        return names;
    }
};

// Each product stands for one rule: a match in the name, a match in the rack location, an inactive
// product, a category held by name, one held by id, one written in other letter case, and a name
// that merely contains the category's word.
TEST_F(SaleTabTest, TheProductAreaShowsActiveProductsByTextAndCategory)
{
    addListed("ABC Soap", 5);
    addListed("Rack Tea", 5, [](ProductModel& p) { p.rackLocation = QStringLiteral("Shelf ABC"); });
    addListed("Hidden ABC", 5, [](ProductModel& p) { p.isActive = false; });
    addListed("Milk Pak 1L", 5, [](ProductModel& p) { p.categoryName = QStringLiteral("Dairy"); });
    addListed("Sunflower", 5, [](ProductModel& p) { p.categoryId = QStringLiteral("Oil"); });
    addListed("Canola", 5, [](ProductModel& p) { p.categoryName = QStringLiteral("OIL"); });
    addListed("Olive oil Tin", 5);
    struct Case {
        const char* query;
        const char* category;
        QStringList shown;
    };
    // Under "Oil", Canola comes in by its category name "OIL", Sunflower by its category id, and
    // Olive oil Tin by its own name. "Milk" likewise finds Milk Pak 1L by name, though its
    // category is Dairy. A query and a category narrow together, so "sun" in Oil leaves one, and
    // "hidden" finds nothing because that product is inactive.
    const Case cases[] = {
        {"   ", "All", {"ABC Soap", "Canola", "Milk Pak 1L", "Olive oil Tin", "Rack Tea", "Sunflower"}},
        {"abc", "All", {"ABC Soap", "Rack Tea"}},
        {"", "Oil", {"Canola", "Olive oil Tin", "Sunflower"}},
        {"", "Milk", {"Milk Pak 1L"}},
        {"", "dairy", {"Milk Pak 1L"}},
        {"sun", "Oil", {"Sunflower"}},
        {"hidden", "All", {}},
    };
    screen = std::make_unique<SaleTab>();
    screen->resize(1366, 768);
    screen->show();
    settle();
    for (const Case& c : cases)
        EXPECT_EQ(shownNames(QString::fromUtf8(c.query), QString::fromUtf8(c.category)), c.shown)
            << "query '" << c.query << "' in " << c.category;

    // The last case left a query and its empty answer behind; clearing it gives the full list to
    // count from before the keys are typed.
    screen->rail()->select(QStringLiteral("All"));
    screen->searchField()->clear();
    ASSERT_TRUE(waitUntil([this] { return !screen->isSearching(); }));
    EXPECT_EQ(screen->productModel()->rowCount(), 7) << "six products and the add entry";
    QTest::keyClicks(screen->searchField(), QStringLiteral("abc"));
    // This has to be read straight after the keys. Waiting or settling first would let the answer
    // in, and the check could no longer show that typing does not wait for the search.
    EXPECT_TRUE(screen->isSearching()) << "the keystrokes returned before their answer";
    ASSERT_TRUE(waitUntil([this] { return !screen->isSearching(); }));
    // ABC Soap, Rack Tea and the add entry.
    EXPECT_EQ(screen->productModel()->rowCount(), 3);
    EXPECT_TRUE(screen->productModel()->index(0).data(SaleProductModel::isAddEntryRole).toBool()) << "the add entry stays first";
}

// No tab is built here: the texts come from plain functions of the product, the quantity in the
// basket, the currency and the price tier.
TEST_F(SaleTabTest, TilesAndRowsSayTheBasketPriceAndStock)
{
    ProductModel p = ProductNotifier::draft();
    p.name = QStringLiteral("Daal");
    // 9960 paisas are Rs 99.60, a price at which the two texts part: cut off it reads 99 on the
    // tile, rounded it reads 100 in the list.
    p.sellingPrice = Money::fromPaisas(9960);
    p.saleUnit = QStringLiteral("Kg");
    p.stockQuantity = 0;
    struct Case {
        double inBasket;
        const char* mark;
        const char* button;
        const char* title;
    };
    // The mark keeps one decimal, while the button and the title drop decimals from a whole
    // quantity and use two otherwise: 1 gives "x1.0" and "ADDED (1)", 1.5 gives "x1.5" and "ADDED
    // (1.50)". With nothing in the basket the mark is empty and the title is the bare name.
    const Case cases[] = {
        {0, "", "ADD TO CART", "Daal"},
        {1, "x1.0", "ADDED (1)", "Daal x1"},
        {1.5, "x1.5", "ADDED (1.50)", "Daal x1.50"},
    };
    for (const Case& c : cases) {
        const SaleTileTexts tile = saleTileTexts(p, c.inBasket, QStringLiteral("Rs"), CartState::kRetail);
        const SaleRowTexts row = saleRowTexts(p, c.inBasket, QStringLiteral("Rs"), CartState::kRetail, true);
        EXPECT_EQ(tile.mark, QString::fromUtf8(c.mark)) << c.inBasket;
        EXPECT_EQ(tile.button, QString::fromUtf8(c.button)) << c.inBasket;
        EXPECT_EQ(row.title, QString::fromUtf8(c.title)) << c.inBasket;
        EXPECT_EQ(tile.price, QStringLiteral("Rs 99")) << "the tile cuts the fraction off";
        EXPECT_TRUE(tile.stock.isEmpty()) << "no stock text at 0";
        EXPECT_EQ(row.subtitle, QStringLiteral("Rs100/Kg \u2022 Stk: 0")) << "the list rounds and shows a stock of 0";
    }

    // Sizes hold the stock of a product with variations.
    p.variationsJson = QStringLiteral(R"([{"id": "s", "name": "1 kg", "stock_quantity": 20}, {"id": "l", "name": "5 kg", "stock_quantity": 10}])");
    // 20 + 10 = 30, although stockQuantity is still 0. With stock to tell, the tile now has a
    // stock text too, followed by the sale unit.
    EXPECT_EQ(saleTileTexts(p, 0, QStringLiteral("Rs"), CartState::kRetail).stock, QStringLiteral("30 Kg"));
    EXPECT_EQ(saleRowTexts(p, 0, QStringLiteral("Rs"), CartState::kRetail, true).subtitle, QStringLiteral("Rs100/Kg \u2022 Stk: 30"));
}

TEST_F(SaleTabTest, TheTileButtonAddsAProductWithoutStock)
{
    addListed("Empty Jar", 0);
    screen = std::make_unique<SaleTab>();
    screen->resize(1366, 768);
    screen->show();
    settle();
    QListView* view = screen->productView();
    ASSERT_EQ(screen->productModel()->rowCount(), 2);
    // Row 0 is the add entry, so the one product is row 1. The index is read again after the tap,
    // which holds only while the rows stay where they are.
    const QModelIndex tile = screen->productModel()->index(1);
    const QRect box = view->visualRect(tile);
    // visualRect answers in the viewport's coordinates, so the clicks go to the viewport and not
    // to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.topLeft() + QPoint(20, 20));
    settle();
    EXPECT_EQ(cartProvider().state().totalUnitsCount(), 0) << "the picture of a tile does not add";
    // The button is an area inside the tile's box, not a widget that could be looked up. Asking
    // the delegate for it keeps layout numbers out of the test.
    const QRect button = SaleProductDelegate::addButtonRect(box, false, Qt::LeftToRight);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    settle();
    EXPECT_EQ(cartProvider().state().totalUnitsCount(), 1) << "stock 0 is no limit for a tap";
    EXPECT_EQ(tile.data(SaleProductModel::tileButtonRole).toString(), QStringLiteral("ADDED (1)"));
}

// The sheet is opened with a barcode already known, refused once for its price, then filled in and
// stored. The same sheet serves both tries, so the name typed before the refusal must still be
// there for the second.
TEST_F(SaleTabTest, QuickAddWithABarcodeLeavesOneUnitInTheBasket)
{
    screen = std::make_unique<SaleTab>();
    screen->resize(1366, 768);
    screen->show();
    settle();
    auto fill = [](QuickAddItemSheet* sheet, const char* field, const QString& text) {
        sheet->findChild<LabeledField*>(QLatin1String(field))->setText(text);
    };
    QuickAddItemSheet* sheet = QuickAddItemSheet::open(screen.get(), QStringLiteral("8960001112223"), kAllCategories);
    settle();
    fill(sheet, "quickAddName", QStringLiteral("Rooh Afza"));
    fill(sheet, "quickAddPrice", QStringLiteral("0"));
    run(sheet->addProduct());
    EXPECT_TRUE(sheet->isVisible()) << "a price of 0 adds nothing and keeps the sheet";
    EXPECT_FALSE(listed("Rooh Afza"));

    fill(sheet, "quickAddPrice", QStringLiteral("450"));
    fill(sheet, "quickAddStock", QStringLiteral("12"));
    // The sheet may be deleted once it closes, which would leave the raw pointer dangling. The
    // QPointer turns null then, and the check accepts a deleted sheet as well as a hidden one.
    QPointer<QuickAddItemSheet> open(sheet);
    run(sheet->addProduct());
    settle();
    EXPECT_FALSE(open && open->isVisible()) << "the sheet closes once the item is stored";
    const std::optional<ProductModel> added = listed("Rooh Afza");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->barcode, QStringLiteral("8960001112223"));
    EXPECT_EQ(added->stockQuantity, 12);
    // The 12 typed as stock stays with the product; the basket gets one unit, not twelve.
    EXPECT_EQ(cartProvider().state().quantityForProduct(added->id), 1) << "the scanned-in item is in the basket once";
}

// The catalogue stays in the file while the counter works: the basket's total is priced from the
// products read by id, the weight calculator reads every product when it opens, and the store's
// list is never read.
TEST_F(SaleTabTest, TheBasketAndTheWeightCalculatorReadProductsTheStoreNeverListed)
{
    fileOnly("x-rice", "Rice", {{"selling_price", 200}, {"wholesale_price", 180}, {"sale_unit", "Kg"}, {"is_active", 1}, {"stock_quantity", 50}});
    fileOnly("x-soap", "Soap", {{"selling_price", 50}, {"sale_unit", "Pcs"}, {"is_active", 1}});
    screen = std::make_unique<SaleTab>();
    screen->resize(1366, 768);
    screen->show();
    settle();
    // A line made before the rice had a price carries none of its own: it is priced from the
    // product as the file holds it, at either tier.
    ProductModel before;
    before.id = QStringLiteral("x-rice");
    before.name = QStringLiteral("Rice");
    before.saleUnit = QStringLiteral("Kg");
    // The line has an id, a name and a unit but no price, so the total can only come from the
    // stored product: 2 x 200 = 400 at retail, then 2 x 180 = 360 at wholesale.
    cartProvider().addProduct(before, 2);
    auto* total = screen->findChild<QLabel*>("saleTotal");
    ASSERT_NE(total, nullptr);
    // Polled, since the product is read from the file after the line is added. Only the end is
    // compared, as the label may begin with the currency.
    EXPECT_TRUE(waitUntil([&] { return total->text().endsWith(QStringLiteral("400.00")); })) << total->text().toStdString();
    cartProvider().setPriceTier(CartState::kWholesale);
    EXPECT_TRUE(waitUntil([&] { return total->text().endsWith(QStringLiteral("360.00")); })) << total->text().toStdString();
    cartProvider().setPriceTier(CartState::kRetail);

    // Detached rather than run to its end: the test has to carry on while the dialog is up, to
    // read it and then reject it.
    startDetached(screen->openWeightCalculator());
    PosWeightCalculatorDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up afresh on each poll, as the dialog does not exist until its products are read.
        // It is searched for under the window, not under the tab.
        dialog = screen->window()->findChild<PosWeightCalculatorDialog*>();
        return dialog && dialog->isVisible();
    })) << "the calculator opens with the file's products";
    QStringList offered;
    for (int i = 0; i < dialog->productPicker()->count(); ++i)
        offered << dialog->productPicker()->itemData(i).toString();
    EXPECT_EQ(offered, (QStringList{"x-rice", "x-soap"})) << "every product, in name order";
    EXPECT_EQ(dialog->selectedProduct()->id, "x-rice") << "the one sold by weight is chosen first";
    dialog->reject();
    settle();
    // Still loading is the wanted state: the store's list never arrived because nobody asked for
    // it. The text after << is printed only when the check fails.
    EXPECT_TRUE(productsProvider().state().loading) << "the store's list was read";
    EXPECT_FALSE(productsProvider().listAsked());
    EXPECT_EQ(productsProvider().wholeReads(), 1) << "only the calculator's own read";
}

} // namespace
} // namespace tv
