// The new sale bill's frame and catalogue, and every way a line gets onto its bill: scans within
// the stock (an empty stock refused while negative stock is not allowed, a service never
// limited), one line per product at its first rate, variations as lines of their own, a slip or
// bill number opening its sheet, the filter, the narrow two-tab body, the keyboard and the
// pictures of the screen.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/router_view.h"
#include "features/pos/screens/create_new_bill_screen.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/pos/widgets/new_bill_catalog_model.h"
#include "features/pos/widgets/new_bill_catalog_pane.h"
#include "features/pos/services/new_bill_draft.h"
#include "features/pos/widgets/new_bill_pane.h"
#include "features/pos/widgets/scanned_slip_action_sheet.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "support/held_worker.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Each test stores its products first, then open() builds a real CreateNewBillScreen on them. The
// tests act on the catalogue pane by scans, taps or typed text, and read the outcome from the
// draft's lines, the tile roles and the last snack bar. pane() and lines() go through the screen,
// so they need open() before them. Searches are answered later, which is why rows are read through
// shown(), which waits first. Whether negative stock is allowed is a saved setting that outlives
// the screen, so it is put back to off around each test.
class NewBillCatalogTest : public test::ProductsScreenTest<CreateNewBillScreen> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        // The setting is written, not assumed, because the refusals checked in these tests hold
        // only while negative stock is off.
        setNegativeStock(false);
    }
    void TearDown() override
    {
        // The screen goes before the base is torn down, and settling lets its last events run
        // while the stores it uses still stand. A test that fails half way still passes here, so
        // the setting is switched off again for the next one.
        screen.reset();
        test::settle();
        setNegativeStock(false);
        ProductsScreenTest::TearDown();
    }
    static void setNegativeStock(bool allowed)
    {
        // The current settings are copied and one field is changed, so saving does not reset the
        // others. The save is run to its end, so a scan right after the call meets the new value.
        PosSettingsModel settings = posSettingsProvider().state();
        settings.allowNegativeStock = allowed;
        ASSERT_TRUE(test::run(posSettingsProvider().saveSettings(settings)));
    }
    void open(int width = 1366, int height = 768)
    {
        // The window has to be active before a test goes on: in an inactive window hasFocus() is
        // false and the checks on the search field's focus would fail without cause.
        screen = std::make_unique<CreateNewBillScreen>();
        screen->resize(width, height);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        test::settle();
    }
    NewBillCatalogPane* pane() const { return screen->catalogPane(); }
    const QList<TransactionItem>& lines() const { return screen->draft()->items(); }
    // The names of the products the catalogue shows, in its order, once its search is answered.
    QStringList shown() const
    {
        // The catalogue reads its rows in the background, so without the wait these could still be
        // the tiles of the previous text. A search that never answers is noted as a failure, and
        // the rows are then read as they stand.
        EXPECT_TRUE(test::waitUntil([this] { return !pane()->isSearching(); })) << "the search answers";
        test::settle();
        QStringList names;
        NewBillCatalogModel* model = pane()->productModel();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->productAt(row)->name;
        return names;
    }
    // Gives -1 for a name that is not among the tiles, which tapTile turns into a failure. The
    // first match counts, so the products of one test need different names.
    int rowOf(const QString& name) const { return int(shown().indexOf(name)); }
    QString markOf(const QString& name) const
    {
        NewBillCatalogModel* model = pane()->productModel();
        return model->data(model->index(rowOf(name)), NewBillCatalogModel::markRole).toString();
    }
    void tapTile(const QString& name)
    {
        QListView* view = pane()->productView();
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString() << " is shown";
        // visualRect answers in the viewport's coordinates, so the click is sent to the viewport
        // and not to the view itself. Nothing is scrolled here: the tile has to be in sight
        // already.
        const QRect tile = view->visualRect(pane()->productModel()->index(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tile.center());
        test::settle();
    }
    QWidget* visibleDialog(const char* name) const
    {
        // A dialog with a parent is found below that parent even though it is a window of its own.
        // Hidden matches are passed over, since a picker closed earlier in the test may still
        // exist under the same name.
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QWidget* d : w->findChildren<QWidget*>(QLatin1String(name)))
                if (d->isVisible())
                    return d;
        return nullptr;
    }
    // An amount as the screen writes it, after the currency's symbol.
    static QString money(const char* amount) { return currencyProvider().state().symbol() + u' ' + QString::fromUtf8(amount); }
    static ProductVariation variation(const char* name, double stock, qint64 price)
    {
        // The name serves as the id too, so two variations of one product need different names to
        // be kept apart.
        ProductVariation v;
        v.id = QString::fromUtf8(name);
        v.name = QString::fromUtf8(name);
        v.sellingPrice = Money::fromRupees(price);
        v.stockQuantity = stock;
        return v;
    }
};

// The number before the star is the quantity. 3*8964000111 asks for 3 where 2 are in stock, and
// the whole scan is refused, not cut down to 2. 2*8964000111 then asks for exactly the stock and
// is taken, so the limit itself may still be sold.
TEST_F(NewBillCatalogTest, AScanBeyondTheStockSaysTheLimitAndLeavesTheBill)
{
    const ProductModel sugar = addListed("Sugar 1kg", 2, [](ProductModel& p) { p.barcode = "8964000111"; });
    open();
    // handleBarcodeInput is called directly, so the field is filled by hand. Otherwise the later
    // check that an accepted scan empties it would pass without proving anything.
    pane()->searchField()->setText("3*8964000111");
    pane()->handleBarcodeInput("3*8964000111");
    EXPECT_EQ(SnackBar::lastText(), "Stock limit reached for Sugar 1kg (2 in stock)");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    EXPECT_TRUE(lines().isEmpty()) << "the bill is unchanged";

    pane()->handleBarcodeInput("2*8964000111");
    ASSERT_EQ(lines().size(), 1);
    EXPECT_DOUBLE_EQ(lines()[0].quantity, 2);
    EXPECT_EQ(lines()[0].productId, sugar.id);
    EXPECT_EQ(SnackBar::lastText(), "Added 2x Sugar 1kg");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_TRUE(pane()->searchField()->text().isEmpty());
    EXPECT_TRUE(pane()->searchField()->hasFocus()) << "ready for the next scan";
}

// The three scans share one bill, so the line counts build on each other: the refused soap leaves
// 0 lines, the service makes 1, and the soap sold below its stock makes 2.
TEST_F(NewBillCatalogTest, AnEmptyStockIsRefusedUnlessNegativeStockIsAllowedAndAServiceIsNeverLimited)
{
    addListed("Lux Soap", 0, [](ProductModel& p) { p.barcode = "5000"; });
    addListed("Home Delivery", 0, [](ProductModel& p) {
        p.barcode = "6000";
        p.itemType = ItemType::service;
    });
    open();
    pane()->handleBarcodeInput("5000");
    EXPECT_EQ(SnackBar::lastText(), "Stock limit reached for Lux Soap (0 in stock)");
    EXPECT_TRUE(lines().isEmpty());

    // The service has a stock of 0 as well, so a quantity of 40 would be refused by the rule that
    // stopped the soap. Only its item type lets it through.
    pane()->handleBarcodeInput("40*6000");
    ASSERT_EQ(lines().size(), 1) << "a service is never limited";
    EXPECT_EQ(lines()[0].name, "Home Delivery");
    EXPECT_DOUBLE_EQ(lines()[0].quantity, 40);

    // The setting changes while the screen is open and the same scan is repeated. The catalogue
    // therefore has to follow the setting, and may not keep the value it had when the screen
    // opened.
    setNegativeStock(true);
    pane()->handleBarcodeInput("5000");
    ASSERT_EQ(lines().size(), 2) << "negative stock allowed: the empty stock sells";
    EXPECT_EQ(lines()[1].name, "Lux Soap");
}

// The first tap adds the oil at its retail price of 250. After the switch to wholesale the tile
// reads 230, yet the second tap only raises the quantity to 2 and leaves the rate, so the line
// comes to 500 and not to 480 or 460.
TEST_F(NewBillCatalogTest, TappingTheSameProductTwiceGivesOneLineAtTheFirstRate)
{
    const ProductModel oil = addListed("Dalda Oil 1L", 10, [](ProductModel& p) { p.wholesalePrice = Money::fromRupees(230); });
    open();
    tapTile("Dalda Oil 1L");
    auto* tier = screen->findChild<QToolButton*>("newBillTier");
    ASSERT_TRUE(tier);
    EXPECT_EQ(tier->text(), "RETAIL PRICE");
    // Changing the tier changes what the tiles show and what a new line would cost. It must not
    // reach back into lines already on the bill.
    tier->click();
    EXPECT_EQ(tier->text(), "WHOLESALE");
    EXPECT_EQ(pane()->productModel()->data(pane()->productModel()->index(rowOf("Dalda Oil 1L")), NewBillCatalogModel::priceRole).toString(),
              money("230"))
        << "the tiles show the tier's price";
    tapTile("Dalda Oil 1L");
    ASSERT_EQ(lines().size(), 1);
    EXPECT_DOUBLE_EQ(lines()[0].quantity, 2);
    EXPECT_EQ(lines()[0].rate, Money::fromRupees(250)) << "the line keeps its first rate";
    EXPECT_EQ(markOf("Dalda Oil 1L"), "x2");

    auto* clear = screen->findChild<QToolButton*>("newBillClearAll");
    // The button is visible only while the bill has lines, so this is checked before the click as
    // well as after it.
    ASSERT_TRUE(clear && clear->isVisible());
    clear->click();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(clear->isVisible()) << "nothing left to clear";
}

// The shirt's own stock is 0 and its two variations hold 3 each, so the tile shows 6 and either
// can be sold with negative stock off. Its mark reads "2 var" while none is on the bill, then "x2"
// once one of each is.
TEST_F(NewBillCatalogTest, TwoVariationsAreTwoLinesAndTheTileSumsThem)
{
    addListed("Shirt", 0, [this](ProductModel& p) {
        // The variations are kept with the product as a JSON array. Their order there is the order
        // of the picker's buttons, which is why entry 0 is Red and entry 1 is Blue below.
        p.variationsJson = QString::fromUtf8(
            QJsonDocument(QJsonArray{variation("Red", 3, 900).toJson(), variation("Blue", 3, 950).toJson()}).toJson(QJsonDocument::Compact));
    });
    open();
    EXPECT_EQ(markOf("Shirt"), "2 var");
    NewBillCatalogModel* model = pane()->productModel();
    EXPECT_EQ(model->data(model->index(rowOf("Shirt")), NewBillCatalogModel::stockRole).toString(), "Stk 6") << "the sizes hold the stock";
    // Tapping a product with variations adds nothing by itself; it opens the picker, and the
    // button clicked there makes the line. The picker is looked up anew in each round, as the one
    // before was closed by its choice.
    for (int pick : {0, 1}) {
        tapTile("Shirt");
        QWidget* picker = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (picker = visibleDialog("newBillVariantPicker")) != nullptr; }));
        auto* title = picker->findChild<QLabel*>();
        ASSERT_TRUE(title);
        const QList<QPushButton*> entries = picker->findChildren<QPushButton*>("newBillVariant");
        ASSERT_EQ(entries.size(), 2);
        entries[pick]->click();
        test::settle();
    }
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[0].name, "Shirt (Red)");
    EXPECT_EQ(lines()[0].rate, Money::fromRupees(900));
    EXPECT_EQ(lines()[1].name, "Shirt (Blue)");
    EXPECT_EQ(markOf("Shirt"), "x2") << "the tile counts both variations";

    tapTile("Shirt");
    // The bill already holds both variations at this point, so a line wrongly added on Esc would
    // either raise the count or fall into an existing line.
    QWidget* picker = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (picker = visibleDialog("newBillVariantPicker")) != nullptr; }));
    QTest::keyClick(picker, Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(lines().size(), 2) << "a dismissed picker adds nothing";
}

// Three blanks are no input at all: no message and no line. "5*" has nothing after the star, so it
// is not read as five of an empty code; the whole text, star included, is looked up and named in
// the refusal.
TEST_F(NewBillCatalogTest, BlankInputDoesNothingAndAPrefixWithoutACodeIsACode)
{
    open();
    pane()->handleBarcodeInput("   ");
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    // Text that matched nothing has to stay in the field, unlike that of an accepted scan, so the
    // clerk can correct it. The field is filled here for that check.
    pane()->searchField()->setText("5*");
    pane()->handleBarcodeInput("5*");
    // No product: the book is asked for a bill of that number first.
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "No item matched barcode/SKU \"5*\"");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    EXPECT_EQ(pane()->searchField()->text(), "5*") << "the search keeps its text";
    EXPECT_TRUE(lines().isEmpty());
}

// INV-7777 is read as a slip's number and not as a product's code, so it opens a sheet and adds no
// line. The search is emptied although no such bill was stored by this test.
TEST_F(NewBillCatalogTest, AScannedSlipOpensItsSheetAndEmptiesTheSearch)
{
    open();
    pane()->searchField()->setText("INV-7777");
    pane()->handleBarcodeInput("INV-7777");
    ScannedSlipActionSheet* sheet = nullptr;
    // The sheet comes up only after the number has been looked up, so it is waited for. It is
    // searched from the window, as it need not hang below the screen itself.
    ASSERT_TRUE(test::waitUntil([&] { return (sheet = screen->window()->findChild<ScannedSlipActionSheet*>()) != nullptr; }));
    EXPECT_EQ(sheet->findChild<QLabel*>("slipTitle")->text(), "Scanned Slip: INV-7777");
    // The check is that the button does not exist, not that it is hidden: findChild would return a
    // hidden one too.
    EXPECT_FALSE(sheet->findChild<QPushButton*>("slipOpenButton")) << "no bill of this bill book: nothing to open";
    EXPECT_TRUE(pane()->searchField()->text().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
    // The sheet is closed before the teardown destroys the screen, so no open dialog is left on
    // it.
    sheet->reject();
    test::settle();
}

// Three rules meet here: inactive products are left out, a category is matched without regard to
// letter case, and the text is also sought in the brand. The rice is filed under "  Grocery " with
// blanks around it, and its chip must still read "Grocery".
TEST_F(NewBillCatalogTest, TheFilterShowsActiveProductsOfTheCategoryInAnyLetterCase)
{
    addListed("Milk Pak 1L", 5, [](ProductModel& p) { p.categoryName = "Dairy"; });
    addListed("Old Stock Tea", 5, [](ProductModel& p) { p.isActive = false; });
    addListed("Rice 5kg", 5, [](ProductModel& p) {
        p.categoryName = "  Grocery ";
        p.brandName = "Guard";
    });
    open();
    EXPECT_EQ(shown(), (QStringList{"Milk Pak 1L", "Rice 5kg"})) << "an inactive product never shows";
    QStringList chips;
    for (QAbstractButton* chip : pane()->categoryChips())
        chips << chip->property("category").toString();
    // Only the place of "All" is fixed. The other names are looked for anywhere in the list, since
    // there may be more chips than the categories this test files.
    EXPECT_EQ(chips.mid(0, 1), QStringList{"All"});
    EXPECT_TRUE(chips.contains("Dairy") && chips.contains("Grocery")) << chips.join(", ").toStdString();

    pane()->selectCategory("dairy");
    EXPECT_EQ(shown(), QStringList{"Milk Pak 1L"}) << "the category name is compared in any letter case";
    // The category is set back first, so that the text alone decides. The rice is not filed under
    // Dairy and could not be found by its brand there.
    pane()->selectCategory("All");
    pane()->searchField()->setText("guard");
    EXPECT_EQ(shown(), QStringList{"Rice 5kg"}) << "found by its brand";
    // The text matches the name of the inactive tea and of nothing else, so an empty result shows
    // that a search does not bring inactive products back either.
    pane()->searchField()->setText("old stock");
    EXPECT_TRUE(shown().isEmpty());
    auto* none = screen->findChild<QLabel*>("newBillNoMatch");
    ASSERT_TRUE(none && none->isVisible());
    EXPECT_EQ(none->text(), "No products match \"old stock\"");
    EXPECT_TRUE(screen->findChild<QPushButton*>("newBillAddAsCustom")->isVisible());
}

// The chips name the categories the file's products are filed under, whatever the store has
// loaded, and follow a product saved here.
TEST_F(NewBillCatalogTest, TheChipsAreTheCategoriesOfTheFilesProducts)
{
    fileOnly("chip-ghee", "Desi Ghee", {{"category_name", " Oils "}});
    fileOnly("chip-salt", "Rock Salt", {{"category_name", "Oils"}});
    // The row is still in the file, but its status says it is to be deleted. The chips have to
    // pass over it, or the bill would offer a category with nothing in it.
    fileOnly("chip-gone", "Gone Soap", {{"category_name", "Soaps"}, {"_sync_status", "pending_delete"}});
    open();
    const auto chips = [this] {
        QStringList names;
        for (QAbstractButton* chip : pane()->categoryChips())
            names << chip->property("category").toString();
        return names;
    };
    // The chips are read from the file after the screen opens, so the first one is waited for. The
    // two checks after it mean something only once that read is in.
    ASSERT_TRUE(test::waitUntil([&] { return chips().contains("Oils"); })) << chips().join(", ").toStdString();
    EXPECT_EQ(chips().count("Oils"), 1) << "one chip for a name spelled with blanks around it";
    EXPECT_FALSE(chips().contains("Soaps")) << "a product waiting for deletion files nothing";

    addListed("Paneer", 3, [](ProductModel& p) { p.categoryName = "Dairy"; });
    EXPECT_TRUE(test::waitUntil([&] { return chips().contains("Dairy"); })) << "a product saved here brings its category";
}

TEST_F(NewBillCatalogTest, TheCatalogueAsksForAFewScreensAtATimeAndTheNewestSearchWins)
{
    // The numbers are padded to three digits so that the order by name is also the order by
    // number. Unpadded, Item 10 would come before Item 2, and the first and last names checked
    // below would not hold.
    for (int i = 0; i < 130; ++i)
        addListed(QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), 5);
    open();
    // The first read has to be smaller than the 130 products, or there would be nothing left for
    // the scrolling to fetch.
    const int first = pane()->searchLimit();
    ASSERT_LT(first, 130);
    ASSERT_EQ(shown().size(), first) << "only what a few screens of tiles hold is read";
    EXPECT_EQ(shown().first(), "Item 000");

    QScrollBar* bar = pane()->productView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(test::waitUntil([&] { return !pane()->isSearching() && pane()->productModel()->rowCount() == 130; }))
        << "scrolled to the end, the rest is read";
    EXPECT_EQ(shown().last(), "Item 129");
    EXPECT_GT(bar->value(), 0) << "the tiles kept their place as the rest came in";

    // Two keystrokes: neither waits for its read, and the later text's answer is what shows. The
    // worker is held so the first read cannot be answered before the check.
    test::HeldWorker held(OfflineDatabase::instance());
    // Both texts match ten products, 000 to 009 and 010 to 019. The count alone would not tell the
    // answers apart, so it is the first name, Item 010, that shows the later text won.
    pane()->searchField()->setText("item 00");
    EXPECT_TRUE(pane()->isSearching()) << "the keystroke returned before its answer";
    pane()->searchField()->setText("item 01");
    // The worker has to be let go before shown() is called, which waits for the search to end.
    held.release();
    const QStringList found = shown();
    ASSERT_EQ(found.size(), 10);
    EXPECT_EQ(found.first(), "Item 010");
    EXPECT_EQ(pane()->searchLimit(), first) << "a new text starts from a few screens again";
}

// Scrolled near the end, the tiles shown stay and only those after them are read; a reload of the
// store that wrote nothing to the file reads nothing, and a write here reads from the top.
TEST_F(NewBillCatalogTest, MoreTilesAreReadAfterThoseShownAndOnlyAWriteReadsThemAgain)
{
    for (int i = 0; i < 130; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(3, '0');
        fileOnly("more-" + n, "Item " + n);
    }
    open();
    // What the opening itself wrote (the starter category lists) is read once, at the first word
    // of the store.
    test::run(productsProvider().reload());
    ASSERT_TRUE(test::waitUntil([&] { return !pane()->isSearching(); }));
    const int first = pane()->searchLimit();
    ASSERT_EQ(shown().size(), first);

    bool readAgain = false;
    // Qt calls slots in the order they were connected, so this one runs after any the pane
    // connected while opening and sees whether the pane has started a read. Once true, the flag
    // stays true through later signals.
    const QMetaObject::Connection watching =
        QObject::connect(&productsProvider(), &Notifier::changed, pane(), [&] { readAgain = readAgain || pane()->isSearching(); });
    test::run(productsProvider().reload());
    // The lambda holds a reference to readAgain and must not stay connected: the product added
    // further down is meant to start a read.
    QObject::disconnect(watching);
    EXPECT_FALSE(readAgain) << "a reload that wrote nothing to the file";

    // Renamed behind the stores' backs: a tile read again would show the new name.
    OfflineDatabase::instance().connection().run("UPDATE products SET name = 'Item 000 renamed' WHERE id = 'more-000'");
    QScrollBar* bar = pane()->productView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(test::waitUntil([&] { return !pane()->isSearching() && pane()->productModel()->rowCount() == 130; }));
    QStringList all = shown();
    EXPECT_EQ(all.first(), "Item 000") << "the tiles shown were kept, not read again";
    EXPECT_EQ(all.last(), "Item 129");
    // If the second read began too early, a product would stand in the list twice. 130 rows with
    // 130 different names leave neither a repeat nor a gap between the two reads.
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 130) << "each product once";

    addListed("Aaa First", 1);
    // The new product sorts to row 0, so the renamed one is expected at row 1. value(1) gives an
    // empty string while there is no such row, which keeps the wait going instead of failing on
    // the index.
    EXPECT_TRUE(test::waitUntil([&] { return shown().value(1) == "Item 000 renamed"; })) << "a write reads from the top";
    EXPECT_EQ(shown().first(), "Aaa First");
}

// A width of 880 lies above the 850 where the desktop frame begins but is too narrow for two
// panes, so the tabs stand inside the frame. The bottom bar needs both a line on the bill and the
// products tab in front; at 1366 the panes stand side by side and the tabs go.
TEST_F(NewBillCatalogTest, BetweenFrameAndSideBySideTheFrameHoldsTheTwoTabs)
{
    addListed("Sugar 1kg", 10);
    open(880, 700);
    EXPECT_TRUE(screen->frame()->isFramed()) << "the desktop frame from 850";
    EXPECT_EQ(screen->frame()->currentRoute(), "/bill_book");
    EXPECT_FALSE(screen->isSideBySide());
    ASSERT_TRUE(screen->tabs()->isVisible());
    EXPECT_EQ(screen->tabs()->tabText(0), "Products && Barcode") << "the ampersand shows, it marks no shortcut";
    EXPECT_EQ(screen->tabs()->tabText(1), "Bill Cart (0)");
    EXPECT_TRUE(pane()->isVisible());
    EXPECT_FALSE(screen->billPane()->isVisible());
    EXPECT_FALSE(screen->bottomBar()->isVisible()) << "no lines, no bar";

    tapTile("Sugar 1kg");
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(screen->tabs()->tabText(1), "Bill Cart (1)");
    ASSERT_TRUE(screen->bottomBar()->isVisible());
    EXPECT_EQ(screen->findChild<QLabel*>("newBillLineCount")->text(), "1 Items");
    EXPECT_EQ(screen->findChild<QLabel*>("newBillNetPayable")->text(), money("250"));
    screen->findChild<QPushButton*>("newBillReview")->click();
    test::settle();
    EXPECT_EQ(screen->tabs()->currentIndex(), 1);
    EXPECT_TRUE(screen->billPane()->isVisible());
    EXPECT_FALSE(pane()->isVisible());
    EXPECT_FALSE(screen->bottomBar()->isVisible());

    // The window grows while the bill tab is open and the catalogue hidden. Side by side, both
    // have to show, whichever tab was chosen before.
    screen->resize(1366, 768);
    test::settle();
    EXPECT_TRUE(screen->isSideBySide());
    EXPECT_FALSE(screen->tabs()->isVisible());
    EXPECT_TRUE(pane()->isVisible() && screen->billPane()->isVisible());
    // 44 to 56 is about 0.79, and anything from 0.71 to 0.87 is accepted, which leaves room for
    // rounding and the space between the panes.
    EXPECT_NEAR(double(screen->billPane()->width()) / pane()->width(), 44.0 / 56.0, 0.08) << "bill 44 : catalogue 56";
}

TEST_F(NewBillCatalogTest, TheKeyboardAddsByWedgeScanAndByEnterInTheSearch)
{
    addListed("Sugar 1kg", 10, [](ProductModel& p) { p.barcode = "8964000111"; });
    open();
    // A wedge scanner while no field has the keys: the screen's listener hears it.
    pane()->productView()->setFocus();
    QTest::keyClicks(pane()->productView(), "8964000111");
    QTest::keyClick(pane()->productView(), Qt::Key_Return);
    test::settle();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_DOUBLE_EQ(lines()[0].quantity, 1);

    // The second way in goes to the same line: 1 from the wedge scan and 2 from the typed prefix
    // make 3, still on one line.
    pane()->searchField()->setFocus();
    QTest::keyClicks(pane()->searchField(), "2*8964000111");
    QTest::keyClick(pane()->searchField(), Qt::Key_Return);
    test::settle();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_DOUBLE_EQ(lines()[0].quantity, 3);
    EXPECT_TRUE(pane()->searchField()->text().isEmpty());
}

TEST_F(NewBillCatalogTest, TheScreenLooksRightInEveryWindow)
{
    addListed("Tapal Danedar 950g", 20, [](ProductModel& p) { p.categoryName = "Tea"; });
    addListed("Dalda Cooking Oil 1L", 3, [](ProductModel& p) { p.lowStockThreshold = 5; });
    addListed("Lux Soap", 0);
    renderLooks(
        QStringLiteral("new_bill"), [] { return new CreateNewBillScreen; },
        [](QWidget& page) -> QWidget* {
            // The page handed in was made by the builder just above, so the cast holds. Two
            // packets of tea are added to show lines and totals in the pictures, and nullptr is
            // returned because no dialog is opened.
            auto* bill = static_cast<CreateNewBillScreen*>(&page);
            if (const auto tea = listed("Tapal Danedar 950g"))
                bill->catalogPane()->addProductToBill(*tea, nullptr, 2);
            return nullptr;
        },
        kWindowLooks);
    open(400, 800);
    EXPECT_FALSE(screen->frame()->isFramed());
    EXPECT_TRUE(screen->tabs()->isVisible());
    QListView* view = pane()->productView();
    for (int row = 0; row < pane()->productModel()->rowCount(); ++row) {
        const QRect tile = view->visualRect(pane()->productModel()->index(row));
        // The tile's rectangle may be 10 wider than 215, and the next check takes the same 10 off
        // again. The last tile's gap may thus stick out on the right, but not the tile. Only a
        // strip of 10 at its top has to be in sight, so a tile may be cut off below.
        EXPECT_LE(tile.width(), 215 + 10) << "row " << row;
        EXPECT_TRUE(view->viewport()->rect().contains(QRect(tile.left(), tile.top(), tile.width() - 10, 10))) << "row " << row << " inside";
    }
}

// The bill book's new-bill button leads here.
class NewBillRoadTest : public test::ProductsScreenTest<QWidget> {};

TEST_F(NewBillRoadTest, TheBillBookLeadsToTheNewBill)
{
    // The pages have to be registered before the router goes anywhere, since the RouterView builds
    // its page from the location.
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go("/bill_book");
    test::settle();
    QPushButton* newBill = view.findChild<QPushButton*>("billBookCreateNewBill");
    ASSERT_TRUE(newBill);
    newBill->click();
    // The page is recognised by its class and not by the location alone, so the test also proves
    // that the route builds the new bill's screen.
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<CreateNewBillScreen*>(view.currentPage()) != nullptr; }));
    EXPECT_EQ(routerProvider().location(), "/create_new_bill");
    auto* bill = qobject_cast<CreateNewBillScreen*>(view.currentPage());
    bill->findChild<QToolButton*>("appBarBack")->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/bill_book") << "back goes where it came from";
}

} // namespace
} // namespace tv
