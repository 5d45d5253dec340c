// The stock book as the owner uses it: its tabs, search and filters over a small shop, the stock
// adjustment sheet booking in, out and counted stock as movements, a double tap that books once,
// the way in from the sidebar, and its pictures in English, Urdu and at phone width.
#include "app_main.h"
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QScrollBar>
#include "support/held_worker.h"
#include "support/fake_clock.h"
#include "core/services/business_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/spinner.h"
#include "core/widgets/router_view.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/state/stock_movement_page_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/products/widgets/product_options_sheet.h"
#include "core/widgets/snack_bar.h"
#include "features/products/widgets/product_profit_tab.h"
#include "features/products/widgets/profit_card_list.h"
#include "features/products/widgets/stock_adjustment_sheet.h"
#include "features/products/widgets/stock_attribute_manager_sheet.h"
#include "features/products/widgets/stock_report_options_sheet.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "ui/features/products/products_screen_fixture.h"
#include "ui/features/screen_test.h"
#include "support/variation_stock_cases.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

namespace tv {
namespace {

// Runs the stock book over a small shop written to the offline database and checks its labels, its
// rows and the movements it books. The screen reads its figures, item list, movement history and
// profit separately on a worker, so a test waits for the matching read before it looks at the
// result. The usual path is to add products, call open() and then act on the screen, which the
// fixture keeps in a shared pointer. Holding the worker or hiding the products table forces the
// loading and failed states. ProductProfitTabTest builds on the same fixture for the profit tab.
class StockBookTest : public test::ProductsScreenTest<InventoryScreen> {
protected:
    // Groceries, a service, a medicine past its date and rice close to it.
    void stockShop()
    {
        // One reading of the clock serves both expiry dates, so they lie a fixed distance apart.
        const QDateTime now = Clock::instance().now();
        // Stock 3 with a threshold of 5: this product is low.
        add("Kala Chana", 3, 5, [](ProductModel& p) {
            p.alternativeName = QStringLiteral("کالا چنا");
            p.categoryName = QStringLiteral("Grocery");
        });
        // Well stocked, but with a date ten days ahead, which puts it on the expiring tab.
        add("Basmati Rice", 40, 5, [now](ProductModel& p) {
            p.categoryName = QStringLiteral("Rice");
            p.expiryDate = now.addDays(10);
        });
        // The small "r" is deliberate input: it shows that the category chip "Rice" does not pick
        // up "rice".
        add("Sugar 1kg", 10.5, 2, [](ProductModel& p) { p.categoryName = QStringLiteral("rice"); });
        // A service with stock 0 under a threshold of 5. By numbers alone it would be low, so it
        // shows whether services are left out.
        add("Mobile repair", 0, 5, [](ProductModel& p) { p.itemType = ItemType::service; });
        // Stock equal to the threshold, which counts as low, and a date one hour in the past, so
        // both marks could apply to one row.
        add("Panadol", 10, 10, [now](ProductModel& p) { p.expiryDate = now.addSecs(-3600); });
    }
    // Replaces any earlier screen, then waits for the figures and for the list, so that a test can
    // read labels and rows straight away. The default size is that of a phone.
    InventoryScreen& open(int width = 400, int height = 800)
    {
        screen = std::make_unique<InventoryScreen>();
        screen->resize(width, height);
        screen->show();
        test::settle();
        EXPECT_TRUE(figuresRead());
        listRead();
        return *screen;
    }
    // The item list read for what the screen asks now.
    void listRead() const { EXPECT_TRUE(pageRead(screen->page())); }
    // Waits for the answer to the present query first, so the names are not those of the last one.
    // They are sorted, so callers compare what is listed and not its order.
    QStringList listedNames() const
    {
        listRead();
        QStringList out;
        for (const ProductModel& p : screen->listed())
            out << p.name;
        out.sort();
        return out;
    }
    // Returns null when no button has that object name.
    KitButton* chip(const char* name) const { return screen->findChild<KitButton*>(QLatin1String(name)); }
    // The label must exist, since its text is read without a check.
    QString shown(const char* name) const { return screen->findChild<QLabel*>(QLatin1String(name))->text(); }
};

TEST_F(StockBookTest, TabsSearchAndFiltersListTheShop)
{
    stockShop();
    // The category chips come from the catalogue's list and not from the products, so "Rice" has
    // to be added there for its chip to appear.
    ASSERT_TRUE(test::run(itemAttributesProvider().addAttribute(AttributeType::category, QStringLiteral("Rice"), std::nullopt)));
    InventoryScreen& s = open();
    EXPECT_EQ(shown("inventoryCount"), "5 items");
    EXPECT_EQ(s.tabs()->tabText(InventoryScreen::lowStockTab), "Low Stock (2)") << "the tab carries the low-stock count";
    // The shop holds 3 + 40 + 10.5 + 0 + 10 = 63.5 units, and at 250 each that makes 15,875.
    EXPECT_EQ(shown("inventoryStockValue"), "Rs. 15,875") << "selling price × stock of every product";
    EXPECT_EQ(shown("inventoryStockValueBasis"), "at selling price") << "the figure says what it counts";

    s.tabs()->setCurrentIndex(InventoryScreen::lowStockTab);
    EXPECT_EQ(listedNames(), QStringList({"Kala Chana", "Panadol"})) << "a service is never low under All";
    EXPECT_EQ(shown("inventoryCount"), "2 low stock items");
    EXPECT_EQ(shown("inventoryPill"), "\u26A0 Reorder needed");
    struct Chip {
        const char* name;
        QStringList shown;
    };
    // The numbered chips go by quantity and ignore each product's own threshold. Under 10 come
    // stock 3, 0 and 10, but not the sugar with 10.5, and here the service counts too. The last
    // chip goes back to the products' own thresholds.
    for (const Chip& c : {Chip{"inventoryThreshold0", {"Mobile repair"}}, Chip{"inventoryThreshold10", {"Kala Chana", "Mobile repair", "Panadol"}},
                          Chip{"inventoryThresholdAll", {"Kala Chana", "Panadol"}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(chip(c.name) && chip(c.name)->isVisible());
        chip(c.name)->click();
        EXPECT_EQ(listedNames(), c.shown);
    }

    s.tabs()->setCurrentIndex(InventoryScreen::expiringTab);
    EXPECT_EQ(listedNames(), QStringList({"Basmati Rice", "Panadol"}));
    EXPECT_EQ(shown("inventoryCount"), "2 expired items");
    EXPECT_FALSE(chip("inventoryThreshold0")->isVisible()) << "the quantity chips belong to the low-stock tab";
    // The row is looked up by name, because the order of the list is not what is checked here.
    int panadolAt = -1;
    for (int i = 0; i < s.listed().size(); ++i)
        if (s.listed()[i].name == "Panadol")
            panadolAt = i;
    ASSERT_GE(panadolAt, 0);
    const QString panadol = s.rowText(panadolAt);
    EXPECT_TRUE(panadol.contains("[EXPIRED]")) << panadol.toStdString();
    EXPECT_FALSE(panadol.contains("LOW")) << "expired wins over low";

    s.tabs()->setCurrentIndex(InventoryScreen::allItemsTab);
    // The blanks round the text and its capitals must not matter: "  KAL " finds "Kala Chana".
    s.search()->setText("  KAL ");
    EXPECT_EQ(listedNames(), QStringList({"Kala Chana"}));
    s.tabs()->setCurrentIndex(InventoryScreen::lowStockTab);
    EXPECT_EQ(listedNames(), QStringList({"Kala Chana"})) << "one search for every item tab";
    s.search()->setText("zzz");
    listRead();
    // An empty result reads differently by tab: on the low-stock tab it is good news, on the tab
    // of all items it is a search that found nothing.
    EXPECT_EQ(shown("inventoryEmpty"), "\u2713 All stock levels OK");
    s.tabs()->setCurrentIndex(InventoryScreen::allItemsTab);
    listRead();
    EXPECT_EQ(shown("inventoryEmpty"), "No items found");
    EXPECT_EQ(shown("inventoryCount"), "0 items");
    // The search is shared by the item tabs, so it is emptied before the category chips are tried;
    // otherwise "zzz" would still hide all of them.
    s.search()->clear();

    // The category chips follow the catalogue; "Rice" is matched exactly, not "rice".
    KitButton* rice = nullptr;
    // Picks the chip by its text, since the catalogue may hold other categories beside it.
    for (KitButton* c : s.categoryChips())
        if (c->text() == "Rice")
            rice = c;
    ASSERT_TRUE(rice);
    EXPECT_EQ(s.categoryChips()[0]->text(), "All Categories");
    rice->click();
    EXPECT_EQ(listedNames(), QStringList({"Basmati Rice"}));
    rice->click();
    EXPECT_EQ(listedNames().size(), 5) << "the chosen category again clears the choice";
}

// The figures are read from the file: until the answer is in, they say so instead of showing a
// zero; a change booked afterwards is read again.
TEST_F(StockBookTest, TheFiguresSayTheyAreLoadingUntilTheFileAnswers)
{
    stockShop();
    {
        // A read asked now (as after a write) waits behind this, however quickly the worker would answer.
        test::HeldWorker held(OfflineDatabase::instance());
        // Asked while the worker is held, so the figures have no answer yet when the screen is
        // built on the next line.
        stockFiguresProvider(AppContext::current().scope()).invalidate();
        screen = std::make_unique<InventoryScreen>();
        EXPECT_EQ(shown("inventoryStockValue"), "Loading\u2026");
        // The tab has no number at all while the count is unknown; "(0)" would be a claim that
        // nothing is low.
        EXPECT_EQ(screen->tabs()->tabText(InventoryScreen::lowStockTab), "Low Stock");
    }
    // The held worker went out of scope with the block above, so the waiting read can be answered
    // now.
    ASSERT_TRUE(figuresRead());
    EXPECT_EQ(shown("inventoryStockValue"), "Rs. 15,875");
    EXPECT_EQ(screen->tabs()->tabText(InventoryScreen::lowStockTab), "Low Stock (2)");

    // Adds 10 to the chana. The units rise from 63.5 to 73.5, which at 250 each makes 18,375, and
    // 13 is above the threshold of 5, so just one low product is left.
    ASSERT_TRUE(test::run(productsProvider().adjustStock(listed("Kala Chana")->id, 10)));
    ASSERT_TRUE(figuresRead());
    EXPECT_EQ(shown("inventoryStockValue"), "Rs. 18,375");
    EXPECT_EQ(screen->tabs()->tabText(InventoryScreen::lowStockTab), "Low Stock (1)");
}

// A read of the figures that fails says so, never "Loading…" for good, and offers to read again.
TEST_F(StockBookTest, AFailedReadOfTheFiguresSaysSoAndReadsAgainOnRetry)
{
    stockShop();
    screen = std::make_unique<InventoryScreen>();
    // A good read comes first, to show that the retry button stays hidden until something fails.
    ASSERT_TRUE(figuresRead());
    auto* retry = screen->findChild<QPushButton*>("inventoryFiguresRetry");
    ASSERT_TRUE(retry);
    // isVisibleTo() asks whether the button would show if the screen did. This screen is never
    // shown, so isVisible() would be false in any case.
    EXPECT_FALSE(retry->isVisibleTo(screen.get()));
    // With the products table out of reach the next read of the figures fails; invalidate() then
    // asks for that read.
    hideProductsTable(true);
    stockFiguresProvider(AppContext::current().scope()).invalidate();
    ASSERT_TRUE(figuresFailed());
    EXPECT_EQ(shown("inventoryStockValue"), "Not read");
    EXPECT_EQ(screen->tabs()->tabText(InventoryScreen::lowStockTab), "Low Stock") << "no count the file did not give";
    EXPECT_TRUE(retry->isVisibleTo(screen.get()));
    // The table has to be back before the press, otherwise the second read would fail like the
    // first.
    hideProductsTable(false);
    retry->click();
    ASSERT_TRUE(figuresRead());
    EXPECT_EQ(shown("inventoryStockValue"), "Rs. 15,875");
    EXPECT_FALSE(retry->isVisibleTo(screen.get()));
}

TEST_F(StockBookTest, AProductWithVariationsShowsTheirStock)
{
    // The cases come from a shared list, which also says what stock and what low mark each product
    // is expected to show.
    const QList<test::VariationStockCase> cases = test::variationStockCases();
    // The product's own stock and prices are stored beside its variations, so a screen that used
    // the wrong one of the two would show it in the rows or in the total.
    for (const test::VariationStockCase& c : cases)
        add(c.name, c.product.stockQuantity, c.product.lowStockThreshold, [&c](ProductModel& p) {
            p.sellingPrice = c.product.sellingPrice;
            p.purchasePrice = c.product.purchasePrice;
            p.variationsJson = c.product.variationsJson;
        });
    InventoryScreen& s = open();
    EXPECT_EQ(s.tabs()->tabText(InventoryScreen::lowStockTab), "Low Stock (2)");
    EXPECT_EQ(shown("inventoryStockValue"), "Rs. 7,880") << "each variation at its own price";
    for (const test::VariationStockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1, so a product that is not listed fails the check below instead of reading a
        // wrong row.
        int at = -1;
        for (int i = 0; i < s.listed().size(); ++i)
            if (s.listed()[i].name == QString::fromUtf8(c.name))
                at = i;
        ASSERT_GE(at, 0);
        const QString row = s.rowText(at);
        EXPECT_TRUE(row.contains(QStringLiteral("Stock: %1 Pcs").arg(c.stock))) << row.toStdString();
        // Checked in both directions: the mark must be there when the case is low and must be
        // absent when it is not.
        EXPECT_EQ(row.contains("LOW"), c.low) << row.toStdString();
    }
}

TEST_F(StockBookTest, TheListChipsOpenTheCatalogueListsEachAtItsOwn)
{
    struct Case {
        const char* label;
        AttributeType opens;
    };
    const Case cases[] = {
        {"Categories", AttributeType::category},
        {"Sub-Cat", AttributeType::subCategory},
        {"Brands", AttributeType::brand},
        {"Racks", AttributeType::rack},
    };
    InventoryScreen& s = open();
    // The loop below pairs chips and cases by position, so their number has to agree before any
    // chip is taken.
    ASSERT_EQ(s.listChips().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        KitButton* chip = s.listChips()[int(i)];
        EXPECT_EQ(chip->text(), c.label);
        ASSERT_TRUE(chip->isVisible());
        chip->click();
        test::settle();
        // A guarded pointer, so that the check after the close can tell a destroyed sheet from one
        // that is only hidden.
        QPointer<StockAttributeManagerSheet> sheet = s.window()->findChild<StockAttributeManagerSheet*>();
        ASSERT_TRUE(sheet && sheet->isVisible());
        EXPECT_EQ(sheet->selectedType(), c.opens);
        sheet->reject();
        test::settle();
        EXPECT_FALSE(sheet) << "the sheet is gone once closed";
    }
}

// A sale at the counter moves one stock while the book stays open: the row shows the new stock
// at once, and the book holds no share of the store's list that would make the store copy the
// whole catalogue for that one figure.
TEST_F(StockBookTest, ASaleWhileTheBookIsOpenShowsTheNewStockInPlace)
{
    // The stored product is kept for its id, which the stock change and the delete below need.
    const ProductModel rice = add("Basmati Rice", 10, 2);
    add("Kala Chana", 3, 5);
    InventoryScreen& s = open();
    s.search()->setText(QStringLiteral("basmati"));
    listRead();
    ASSERT_EQ(s.itemList()->model()->rowCount(), 1);
    EXPECT_TRUE(s.rowText(0).contains("Stock: 10 Pcs")) << s.rowText(0).toStdString();
    // Remembers where the store's list lies in memory. Qt's lists share their data and copy it
    // when a shared one is written to, so an unchanged address after the sale shows that no second
    // holder forced a copy.
    const ProductModel* before = productsProvider().state().list().constData();

    // A sale of 3 takes the stock from 10 to 7. The search stays in place, so the row has to
    // change while it is listed.
    ASSERT_TRUE(test::run(productsProvider().adjustStock(rice.id, -3)));
    EXPECT_EQ(productsProvider().state().list().constData(), before) << "the stock moved in the store's own list";
    listRead();
    ASSERT_EQ(s.itemList()->model()->rowCount(), 1);
    EXPECT_TRUE(s.rowText(0).contains("Stock: 7 Pcs")) << s.rowText(0).toStdString();
    EXPECT_EQ(s.listed().first().stockQuantity, 7);

    // The search is cleared before the delete, so that the remaining row can be seen to be the
    // other product.
    s.search()->clear();
    listRead();
    EXPECT_EQ(s.itemList()->model()->rowCount(), 2);
    ASSERT_TRUE(test::run(productsProvider().deleteProduct(rice.id)));
    listRead();
    EXPECT_EQ(s.itemList()->model()->rowCount(), 1) << "a deleted product leaves the list";
    // Only the first line of the row is compared, the one with the name and the mark; stock 3
    // under a threshold of 5 makes it low.
    EXPECT_EQ(s.rowText(0).section(u'\n', 0, 0).trimmed(), "Kala Chana   [\u26A0 LOW]");
}

TEST_F(StockBookTest, TheOptionsOfARowOpenTheAdjustmentSheet)
{
    add("Sugar 1kg", 12, 5);
    InventoryScreen& s = open();
    ASSERT_EQ(s.itemList()->model()->rowCount(), 1);
    s.openRow(0);
    test::settle();
    auto* options = s.window()->findChild<ProductOptionsSheet*>();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->findChild<QLabel*>("productOptionsStock")->text(), "Qty: 12  \u00B7  \u2713 In Stock");
    // The rows of the options are reached by position; the second one opens the sheet for stock
    // out, as the title checked below shows.
    options->rows()[1]->click();
    test::settle();
    auto* sheet = s.window()->findChild<StockAdjustmentSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("stockAdjustmentTitle")->text(), "Stock Out \u2013 Sugar 1kg");
    EXPECT_EQ(sheet->findChild<QLabel*>("stockAdjustmentCurrent")->text(), "Current stock: 12 Pcs");
    // Opened for stock out the sheet starts with damage as its reason, before anything is pressed.
    EXPECT_EQ(sheet->reason(), StockReason::damage);
    EXPECT_EQ(sheet->saveButton()->text(), "SAVE Stock Out");
    sheet->reject();
}

TEST_F(StockBookTest, ADeleteAsksFirstAndSaysTheItemWentToTheRecycleBin)
{
    add("Sugar 1kg", 12, 5);
    InventoryScreen& s = open();
    // Opens the options anew each time, because a choice has been made from the earlier sheet.
    const auto optionsOfRow = [&s] {
        s.openRow(0);
        test::settle();
        return s.window()->findChild<ProductOptionsSheet*>();
    };
    // Waits for a visible question. The dialog of the earlier round may still exist while hidden,
    // so finding one by name is not enough. Gives null if none shows up in time.
    const auto question = [&s] {
        QDialog* asked = nullptr;
        test::waitUntil([&] {
            for (QDialog* d : s.window()->findChildren<QDialog*>("productDeleteDialog"))
                if (d->isVisible())
                    asked = d;
            return asked != nullptr;
        });
        return asked;
    };

    // No: nothing is deleted.
    ProductOptionsSheet* options = optionsOfRow();
    ASSERT_TRUE(options);
    // The fifth row of the options is the delete.
    options->rows()[4]->click();
    QDialog* asked = question();
    ASSERT_TRUE(asked) << "a delete asks first";
    EXPECT_EQ(asked->findChild<QLabel*>("productDeleteText")->text(),
              "Move \"Sugar 1kg\" to the Recycle Bin? It can be put back from there for 30 days.");
    asked->findChild<QPushButton*>("productDeleteCancel")->click();
    test::settle();
    // After a "no" the store must still hold its one product.
    EXPECT_EQ(productsProvider().state().list().size(), 1);

    // Yes: it goes to the recycle bin, and the cashier is told so in green.
    options = optionsOfRow();
    ASSERT_TRUE(options);
    options->rows()[4]->click();
    asked = question();
    ASSERT_TRUE(asked);
    // Cleared right before the confirmation, so the text waited for is the one that this delete
    // causes.
    SnackBar::clearLast();
    asked->findChild<QPushButton*>("productDeleteConfirm")->click();
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "✓ Moved Sugar 1kg to Recycle Bin");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_TRUE(productsProvider().state().list().isEmpty());
}

TEST_F(StockBookTest, TheSheetBooksEachChangeAsAMovementWithTheStockAfterIt)
{
    struct Case {
        const char* what;
        // The direction the sheet is opened with. An exact count may book the other direction,
        // which is why the expected one is listed apart.
        StockDirection opened;
        bool audit;
        const char* reasonChip; // none: as the mode leaves it
        const char* quantity;
        const char* notes;
        // What is booked: none for a count that matches the shelf.
        std::optional<StockDirection> booked;
        double quantityBooked;
        double stockAfter;
        StockReason reason;
        StockReference reference;
        const char* notesBooked;
        const char* snack;
    };
    // Each product starts with 5. Taking out 12 books 12 and leaves -7, so stock may fall below
    // zero. A count books the difference: 2 is 3 out, 9 is 4 in, 0 is 5 out and 5 is nothing. The
    // message names the direction the sheet was opened with, even where the movement went the
    // other way.
    const Case cases[] = {
        {"a purchase in", StockDirection::stockIn, false, nullptr, "3", "", StockDirection::stockIn, 3, 8, StockReason::purchase,
         StockReference::manual, "Reason: purchase", "Stock In (purchase): saved"},
        {"a theft out beyond the stock", StockDirection::stockOut, false, "stockReason_theft", "12", "   ", StockDirection::stockOut, 12, -7,
         StockReason::theft, StockReference::manual, "Reason: theft", "Stock Out (theft): saved"},
        {"a decimal quantity with notes", StockDirection::stockIn, false, "stockReason_return", " 2.5 ", " Ali returned it ", StockDirection::stockIn,
         2.5, 7.5, StockReason::customerReturn, StockReference::manual, "Ali returned it", "Stock In (return): saved"},
        {"a count under the stock opened for stock in", StockDirection::stockIn, true, nullptr, "2", "", StockDirection::stockOut, 3, 2,
         StockReason::audit, StockReference::audit, "Reason: audit", "Stock In (audit): saved"},
        {"a count over the stock with another reason", StockDirection::stockOut, true, "stockReason_damage", "9", "shelf count",
         StockDirection::stockIn, 4, 9, StockReason::damage, StockReference::audit, "shelf count", "Stock Out (damage): saved"},
        {"a count of 0", StockDirection::stockOut, true, nullptr, "0", "", StockDirection::stockOut, 5, 0, StockReason::audit, StockReference::audit,
         "Reason: audit", "Stock Out (audit): saved"},
        {"a count that matches the shelf", StockDirection::stockOut, true, nullptr, "5", "", std::nullopt, 0, 5, StockReason::audit,
         StockReference::audit, "", "Stock Out (audit): saved"},
    };
    QWidget host;
    host.resize(400, 800);
    host.show();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnackBar::clearLast();
        // A new product for each case, numbered through n, so that stock and movements of one case
        // cannot reach the next.
        const ProductModel product = add(QString("Atta %1").arg(++n).toUtf8().constData(), 5, 1);
        QPointer<StockAdjustmentSheet> sheet = StockAdjustmentSheet::open(product, c.opened, &host);
        test::settle();
        // The second mode chip is the exact count. It is pressed before the reason because this
        // mode sets audit as the reason, and a reason chip can then choose another.
        if (c.audit)
            sheet->modeChips()[1]->click();
        if (c.reasonChip)
            sheet->findChild<KitButton*>(QLatin1String(c.reasonChip))->click();
        sheet->quantityField()->setText(QString::fromUtf8(c.quantity));
        sheet->notesField()->setText(QString::fromUtf8(c.notes));
        sheet->saveButton()->click();
        // The save runs on after the click. Either a hidden or an already destroyed sheet counts
        // as closed.
        ASSERT_TRUE(test::waitUntil([&] { return !sheet || !sheet->isVisible(); })) << "the sheet closes after the save";
        EXPECT_EQ(SnackBar::lastText(), c.snack);
        EXPECT_EQ(productsProvider().productById(product.id)->stockQuantity, c.stockAfter);
        const QList<StockMovement> booked = bookedFor(product.id);
        // For a count equal to the stock there is no movement to compare, only the proof that none
        // was written.
        if (!c.booked) {
            EXPECT_TRUE(booked.isEmpty()) << "a count that matches books nothing";
            continue;
        }
        ASSERT_EQ(booked.size(), 1);
        const StockMovement& m = booked[0];
        EXPECT_EQ(m.direction, *c.booked);
        EXPECT_EQ(m.quantity, c.quantityBooked);
        // Stock before and after are both kept in the movement, so a count of 2 reads 5 and then 2
        // with a quantity of 3.
        EXPECT_EQ(m.previousStock, 5);
        EXPECT_EQ(m.newStock, c.stockAfter);
        EXPECT_EQ(m.reason, c.reason);
        EXPECT_EQ(m.referenceType, c.reference);
        // Notes left blank, even when spaces were typed, become "Reason: " with the reason's name;
        // typed notes are stored without the spaces round them.
        EXPECT_EQ(m.notes.value_or(QString()), c.notesBooked);
        EXPECT_EQ(m.unitName.value_or(QString()), "Pcs");
    }
}

TEST_F(StockBookTest, AQuantityTheSheetRefusesBooksNothingAndSaysSo)
{
    const ProductModel product = add("Daal Masoor", 5, 1);
    QWidget host;
    host.resize(400, 800);
    host.show();
    QPointer<StockAdjustmentSheet> sheet = StockAdjustmentSheet::open(product, StockDirection::stockIn, &host);
    test::settle();
    // Covers nothing typed, zero, a negative number, a comma in place of the point and plain
    // letters. Each must be refused with the same message.
    for (const char* typed : {"", "0", "-2", "2,5", "abc"}) {
        SCOPED_TRACE(typed);
        sheet->quantityField()->setText(QString::fromUtf8(typed));
        sheet->saveButton()->click();
        test::settle();
        // A refused quantity must not close the sheet, or the input would be lost.
        ASSERT_TRUE(sheet && sheet->isVisible()) << "the sheet stays open with its input";
        EXPECT_EQ(sheet->quantityField()->error(), "Enter a quantity above 0");
        EXPECT_EQ(sheet->quantityField()->text(), QString::fromUtf8(typed));
    }
    // In the counting mode 0 is a valid answer, since a shelf may be empty. So only a number below
    // it is refused, and the message says so.
    sheet->modeChips()[1]->click();
    sheet->quantityField()->setText("-1");
    sheet->saveButton()->click();
    test::settle();
    EXPECT_EQ(sheet->quantityField()->error(), "Enter the counted quantity (0 or more)");
    // Checked once after all the attempts: none of them may have left a movement or changed the
    // stock.
    EXPECT_TRUE(bookedFor(product.id).isEmpty());
    EXPECT_EQ(productsProvider().productById(product.id)->stockQuantity, 5);
    sheet->reject();
}

TEST_F(StockBookTest, ARefusedBookingSaysSoAndKeepsTheInput)
{
    // Added before the session becomes a viewer's, because bookings are refused after that.
    const ProductModel product = add("Daal Chana", 5, 1);
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    QWidget host;
    host.resize(400, 800);
    host.show();
    QPointer<StockAdjustmentSheet> sheet = StockAdjustmentSheet::open(product, StockDirection::stockIn, &host);
    test::settle();
    sheet->quantityField()->setText("3");
    sheet->saveButton()->click();
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Stock not saved. Please try again.") << "never a success for a booking that did not happen";
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->quantityField()->text(), "3");
    // The button has to come back after a failure; left disabled, it would allow no second try on
    // the same sheet.
    EXPECT_TRUE(sheet->saveButton()->isEnabled()) << "the user may press again";
    EXPECT_TRUE(bookedFor(product.id).isEmpty());
    EXPECT_EQ(productsProvider().productById(product.id)->stockQuantity, 5);
    sheet->reject();
}

TEST_F(StockBookTest, ADoubleTapBooksOnce)
{
    const ProductModel product = add("Cooking Oil 5L", 5, 1);
    QWidget host;
    host.resize(400, 800);
    host.show();
    for (const bool audit : {false, true}) {
        SCOPED_TRACE(audit ? "an exact count" : "a stock in");
        // Read anew in each round: the first starts at 5 and ends at 9, and the second counts from
        // 9 to 20.
        const double before = productsProvider().productById(product.id)->stockQuantity;
        const qsizetype bookedBefore = bookedFor(product.id).size();
        QPointer<StockAdjustmentSheet> sheet = StockAdjustmentSheet::open(product, StockDirection::stockIn, &host);
        test::settle();
        if (audit)
            sheet->modeChips()[1]->click();
        sheet->quantityField()->setText(audit ? "20" : "4");
        // Two presses in one turn of the event loop, and a third through Enter, before any answer.
        startDetached(sheet->save());
        // Started before the first save has answered. A sheet that did not remember the running
        // save would book the 4 twice and end at 13.
        startDetached(sheet->save());
        sheet->saveButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
        test::settle();
        // Counted against the number before this round, since both rounds book on the same
        // product.
        EXPECT_EQ(bookedFor(product.id).size(), bookedBefore + 1);
        EXPECT_EQ(productsProvider().productById(product.id)->stockQuantity, audit ? 20 : before + 4);
    }
}

TEST_F(StockBookTest, TheSidebarsStockBookEntryOpensIt)
{
    // The routes need their pages before the router shows any of them.
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    // Starts on another page, so that reaching the stock book is the work of the sidebar's button.
    routerProvider().go(QStringLiteral("/customers"));
    test::settle();
    auto* sidebar = view.currentPage()->findChild<DesktopSidebar*>();
    ASSERT_TRUE(sidebar);
    QPushButton* entry = sidebar->entryButton(QStringLiteral("Stock Book"));
    ASSERT_TRUE(entry);
    entry->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/inventory");
    ASSERT_TRUE(view.currentPage());
    // The page may be the stock book itself or a wrapper that holds it, so both are tried before
    // the check fails.
    auto* book = qobject_cast<InventoryScreen*>(view.currentPage());
    if (!book)
        book = view.currentPage()->findChild<InventoryScreen*>();
    ASSERT_TRUE(book) << "the stock book itself, not a placeholder";
    EXPECT_EQ(book->findChild<QTabBar*>("inventoryTabs")->count(), 5);
}

TEST_F(StockBookTest, TheMovementsTabNamesTheProductOfEveryRow)
{
    InventoryScreen& s = open();
    s.tabs()->setCurrentIndex(InventoryScreen::movementsTab);
    EXPECT_EQ(shown("inventoryMovementsEmpty"), "No stock movements yet.");
    // Created with stock 0, so that no opening movement is written and the booking below is the
    // one row in the history.
    const ProductModel sugar = add("Sugar 1kg", 0, 5);
    StockMovementRequest in;
    in.direction = StockDirection::stockIn;
    in.productId = sugar.id;
    in.quantity = 4;
    in.notes = QStringLiteral("Reason: purchase");
    in.reason = StockReason::purchase;
    ASSERT_TRUE(test::run(productsProvider().addStockMovement(in)));
    // The booking alone reads the history again: it is read from the file on the worker.
    ASSERT_TRUE(test::waitUntil([&] { return s.movementRowCount() == 1 && !s.movementRowText(0).isEmpty(); }));
    const QString row = s.movementRowText(0);
    EXPECT_TRUE(row.startsWith("\u2193 Sugar 1kg   +4 Stock In")) << "a row stored here is named from the catalogue: " << row.toStdString();
    // The line ends with the time of the booking, which is not fixed, so only the part before it
    // is compared.
    EXPECT_TRUE(row.contains("\nReason: purchase\nmanual  \u00B7  ")) << row.toStdString();
}

// The tab holds a stretch of the file's history around what shows, never the whole of it.
TEST_F(StockBookTest, TheMovementsTabReadsAWholeHistoryAStretchAtATime)
{
    // Stock 0 again, so the history holds just the rows written below and the counts come out
    // exact.
    const ProductModel rice = add("Basmati Rice", 0, 5);
    InventoryScreen& s = open();
    s.tabs()->setCurrentIndex(InventoryScreen::movementsTab);
    SqliteConnection& file = OfflineDatabase::instance().connection();
    const QDateTime start = QDateTime::fromString("2026-06-01T10:00:00.000Z", Qt::ISODateWithMs);
    // One transaction round all the inserts; otherwise SQLite would commit each of the 30,000 on
    // its own, which is very slow.
    file.exec("BEGIN");
    // Row i of the tab is the i-th newest: even ones the rice's stock in, odd ones a product not in the catalogue.
    for (int i = 0; i < 30000; ++i)
        file.run("INSERT INTO stock_movements (id, business_id, product_id, direction, quantity, moved_at) VALUES (?, ?, ?, ?, ?, ?)",
                 {QStringLiteral("m-%1").arg(i), rice.businessId, i % 2 == 0 ? rice.id : QStringLiteral("not-in-the-catalogue"),
                  i % 2 == 0 ? "stock_in" : "stock_out", 1 + i % 3, start.addSecs(-i).toString(Qt::ISODateWithMs)});
    file.exec("COMMIT");
    // The rows were written straight to the file, past the store, so the tab has to be told to
    // read again.
    s.movementPage()->invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return s.movementRowCount() == 30000; }));
    EXPECT_TRUE(s.movementList()->isVisible());
    // Builds the time as the tab writes it: the stored moment in UTC turned into local time, with
    // English month names, whatever zone the machine is in.
    const auto time = [&](int i) { return QLocale(QLocale::English).toString(start.addSecs(-i).toLocalTime(), "dd MMM  hh:mm AP"); };
    EXPECT_EQ(s.movementRowText(0), "\u2193 Basmati Rice   +1 Stock In\nmanual  \u00B7  " + time(0));
    // Row 1 is odd and therefore a stock out, which is drawn in red.
    EXPECT_EQ(s.movementList()->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0xDC, 0x26, 0x26));
    // The list knows the length of the whole history, but the rows held in memory stay within one
    // stretch.
    EXPECT_LE(s.movementPage()->state().value->rows.size(), StockMovementPageNotifier::kStretch);
    EXPECT_EQ(s.movementRowText(29999), "") << "not read until it shows";

    // Scrolled to the end: the last stretch is read and shows in place.
    s.movementList()->scrollToBottom();
    ASSERT_TRUE(test::waitUntil([&] { return !s.movementRowText(29999).isEmpty(); }));
    // 29,999 is odd, so the row is a stock out of the product that is not in the catalogue, shown
    // as "Unknown". Its quantity is 1 + 29999 % 3 = 3.
    EXPECT_EQ(s.movementRowText(29999), "\u2191 Unknown   -3 Stock Out\nmanual  \u00B7  " + time(29999));
    EXPECT_EQ(s.movementRowCount(), 30000);

    // A shorter history read again while the tab shows lists at once; none shows the empty state.
    file.run("DELETE FROM stock_movements WHERE id NOT IN ('m-0', 'm-29999')");
    s.movementPage()->invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return s.movementRowCount() == 2 && !s.movementRowText(1).isEmpty(); }));
    EXPECT_EQ(s.movementRowText(1), "\u2191 Unknown   -3 Stock Out\nmanual  \u00B7  " + time(29999));
    file.run("DELETE FROM stock_movements");
    s.movementPage()->invalidate();
    // A count of 0 is waited for first; the empty text may show only after the file has answered.
    ASSERT_TRUE(test::waitUntil([&] { return s.movementRowCount() == 0; }));
    EXPECT_TRUE(s.findChild<QLabel*>("inventoryMovementsEmpty")->isVisible());
}

// The Movements tab says "no movements" only once the file said so: before its first answer it
// shows that it is reading, and a failed read says so with a way to read again.
TEST_F(StockBookTest, TheMovementsTabSaysItIsReadingOrThatTheReadFailed)
{
    // Stock 3 at creation writes an opening movement, which gives the history its single row.
    add("Basmati Rice", 3, 5);
    // The worker is held from the screen's first read, so none is answered before the reading
    // state is checked.
    test::HeldWorker held(OfflineDatabase::instance());
    screen = std::make_unique<InventoryScreen>();
    screen->resize(400, 800);
    screen->show();
    screen->tabs()->setCurrentIndex(InventoryScreen::movementsTab);
    // Tells which page of the stack is in front, so that loading, failed and list can be told
    // apart by one question.
    const auto showing = [this] { return screen->findChild<QStackedWidget*>("inventoryMovementsPage")->currentWidget(); };
    ASSERT_FALSE(screen->movementPage()->hasAnswer());
    EXPECT_EQ(showing()->objectName(), "inventoryMovementsLoading");
    // The empty text must not show yet, since nothing has been read that would support it.
    EXPECT_FALSE(screen->findChild<QLabel*>("inventoryMovementsEmpty")->isVisible());
    // From here on the worker may answer, so the first read can finish.
    held.release();
    ASSERT_TRUE(pageRead(screen->movementPage()));
    EXPECT_EQ(showing(), screen->movementList()) << "the opening stock is listed";

    // The read of the movements fails as well when the products table cannot be reached.
    hideProductsTable(true);
    screen->movementPage()->invalidate();
    ASSERT_TRUE(test::waitUntil([this] { return screen->movementPage()->state().status == QueryState<StockMovementPage>::Status::error; }));
    EXPECT_EQ(showing()->objectName(), "inventoryMovementsFailed");
    auto* retry = screen->findChild<KitButton*>("inventoryMovementsRetry");
    ASSERT_TRUE(retry && retry->isVisible());
    // The table is put back before the retry, so that the new read can succeed.
    hideProductsTable(false);
    retry->click();
    ASSERT_TRUE(pageRead(screen->movementPage()));
    EXPECT_EQ(showing(), screen->movementList());
    EXPECT_EQ(screen->movementRowCount(), 1);
}

// After a change of tab or search the count says it is reading until the list's own answer is in;
// the rows of the last answer stay in sight meanwhile.
TEST_F(StockBookTest, TheCountOfAChangedListIsReadingUntilItsAnswer)
{
    stockShop();
    InventoryScreen& s = open();
    ASSERT_EQ(shown("inventoryCount"), "5 items");
    // The steps build on each other and have to run in this order.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* read;
    };
    // "kal" leaves one item, the low-stock tab with the same search still leaves one, and clearing
    // the search there leaves both low products.
    const Step steps[] = {
        {"a search", [&] { s.search()->setText("kal"); }, "1 items"},
        {"another tab", [&] { s.tabs()->setCurrentIndex(InventoryScreen::lowStockTab); }, "1 low stock items"},
        {"the search cleared", [&] { s.search()->clear(); }, "2 low stock items"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        {
            // Its answer waits behind this, however quickly the worker would give it.
            test::HeldWorker held(OfflineDatabase::instance());
            // Made while the worker is held, so the count on the next line cannot belong to the
            // new query yet.
            step.change();
            EXPECT_EQ(shown("inventoryCount"), "Loading items\u2026");
            // The pill is blank during the read, because the old one would speak for the earlier
            // list.
            EXPECT_TRUE(shown("inventoryPill").isEmpty());
        }
        listRead();
        EXPECT_EQ(shown("inventoryCount"), step.read);
    }
}

// The list and the open history are read again when the store publishes a write, once for a
// burst of publishes, and not at all for a publish that wrote nothing (a reload).
TEST_F(StockBookTest, AProductPublishReadsTheListOnlyWhenTheFileChanged)
{
    stockShop();
    InventoryScreen& s = open();
    // Read since the last write of the shop's making.
    s.page()->invalidate();
    listRead();
    int reads = 0;
    // Counts the moments at which the list reports that it is loading, which happens when a new
    // read begins.
    QObject::connect(s.page(), &Notifier::changed, &s, [&] {
        if (s.page()->state().isLoading())
            ++reads;
    });
    // A reload publishes the store again without writing to the file, so the list has no reason to
    // read.
    test::run(productsProvider().loadProducts());
    test::settle();
    EXPECT_EQ(reads, 0) << "a reload wrote nothing";

    reads = 0;
    // Written past the store, so the store publishes nothing by itself; the three signals below
    // stand for its publishes.
    OfflineDatabase::instance().connection().run("UPDATE products SET stock_quantity = 77 WHERE name = 'Panadol'");
    for (int i = 0; i < 3; ++i)
        emit productsProvider().changed();
    listRead();
    EXPECT_EQ(reads, 1) << "one read for the burst";
    // Looks through all the rows, since the position of the product in the list is not what
    // matters.
    bool seen = false;
    for (int row = 0; row < s.itemList()->model()->rowCount(); ++row)
        seen = seen || s.rowText(row).contains("Stock: 77");
    EXPECT_TRUE(seen) << "the written stock shows";
}

// The expiring tab's list, read again a minute later, stays where it was scrolled to.
TEST_F(StockBookTest, TheExpiringTabKeepsItsPlaceAMinuteLater)
{
    // Starts at the present time and then moves only when told to, so the minute passes between
    // two exact points.
    test::FakeClock clock(QDateTime::currentDateTimeUtc());
    SqliteConnection& file = OfflineDatabase::instance().connection();
    // The rows are written directly to the file and must carry the active business, or the screen
    // would not list them as its own.
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    file.exec("BEGIN");
    // Two stretches of items, so that the list is longer than what one read brings in. The numbers
    // are padded to four digits, which makes the order by name the same as the order by number.
    for (int i = 0; i < 2 * StockBookPageNotifier::kStretch; ++i)
        file.run("INSERT INTO products (id, business_id, name, stock_quantity, expiry_date) VALUES (?, ?, ?, 1, ?)",
                 {QStringLiteral("x%1").arg(i), business, QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')),
                  clock.now().addDays(5).toString(Qt::ISODateWithMs)});
    file.exec("COMMIT");
    InventoryScreen& s = open();
    s.tabs()->setCurrentIndex(InventoryScreen::expiringTab);
    listRead();
    // Lies 100 rows beyond the first stretch, so scrolling there needs a further read.
    const int far = StockBookPageNotifier::kStretch + 100;
    s.itemList()->scrollTo(s.itemList()->model()->index(far, 0), QAbstractItemView::PositionAtTop);
    listRead();
    // The position in the list is noted only after that read, when the rows are in place.
    const int scrolled = s.itemList()->verticalScrollBar()->value();
    ASSERT_NE(s.page()->at(far), nullptr) << "the stretch scrolled to is read";
    ASSERT_GT(scrolled, 0);
    // The clock moves before the list is asked again, so the dates are judged at a new moment.
    clock.advance(std::chrono::minutes(1));
    // Any change that lists the tab afresh: here a new brand in the catalogue's lists.
    ASSERT_TRUE(test::run(itemAttributesProvider().addAttribute(AttributeType::brand, QStringLiteral("Zelvar"), std::nullopt)));
    listRead();
    EXPECT_EQ(s.itemList()->verticalScrollBar()->value(), scrolled);
    ASSERT_NE(s.page()->at(far), nullptr) << "the stretch shown is the one read again";
    // The name proves that the row at this place is the right one and not a row from the start of
    // the list; padding puts item number far at row far.
    EXPECT_EQ(s.page()->at(far)->name, QStringLiteral("Item %1").arg(far, 4, 10, QLatin1Char('0')));
}

// Searches below every top-level window, so the caller need not know which one is the dialog's
// parent. Hidden ones are passed over, since a closed dialog may still exist. A window without a
// parent is not found itself, because findChildren() looks only at descendants. Returns null if
// none is visible.
template <typename T>
T* shownTopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        for (T* t : w->findChildren<T*>(QLatin1String(name)))
            if (t->isVisible())
                return t;
    return nullptr;
}

TEST_F(StockBookTest, TheReportIsOfferedUnderASafeFileName)
{
    add("Kala Chana", 3, 5);
    InventoryScreen& s = open(1366, 768);
    s.findChild<QToolButton*>("inventoryReport")->click();
    test::settle();
    auto* options = shownTopLevel<StockReportOptionsSheet>("stockReportOptionsSheet");
    ASSERT_TRUE(options) << "the PDF button opens the report choice";
    // The first sheet only proves that the button works; it is closed so that the one made below,
    // with a chosen shop name, is alone.
    options->reject();
    test::settle();

    // The shop's name holds a space, slashes and dots, which must not reach the file name as a
    // path. The window is the parent and so owns the sheet.
    auto* sheet = new StockReportOptionsSheet(productsProvider().state().products, QStringLiteral("City Corner/../Store"), "Rs", s.window());
    // Qt's own open() shows the dialog and returns at once, so the test can press its buttons.
    sheet->QDialog::open();
    // The space becomes one underscore and the four characters of "/../" become four:
    // "City_Corner____Store". The name for the whole report, checked below, differs only in its
    // ending.
    EXPECT_EQ(sheet->fileName(true), "City_Corner____Store_DailyStockReport.pdf");
    sheet->wholeReport()->click();
    // The choice of what to do with the report appears later and not within the click, so it is
    // waited for.
    ASSERT_TRUE(test::waitUntil([] { return shownTopLevel<QWidget>("reportActionSheet") != nullptr; }));
    QTest::mouseClick(shownTopLevel<QWidget>("reportActionSheet")->findChild<QPushButton*>("downloadReportChoice"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return shownTopLevel<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    PdfPreviewDialog* preview = shownTopLevel<PdfPreviewDialog>("pdfPreviewDialog");
    EXPECT_EQ(preview->fileName(), "City_Corner____Store_AllStockReport.pdf");
    EXPECT_GE(preview->document()->pageCount(), 1);
    preview->reject();
    test::settle();
}

// The report lists the products the file holds, read when it is made: another counter's product
// is in it, and the store's list is never read for it.
TEST_F(StockBookTest, TheReportListsTheFilesProductsWithoutTheStoresList)
{
    // Written to the file alone, as a product saved by another counter would be; the store in
    // memory does not know it.
    fileOnly("x-daal", "Daal Masoor", {{"stock_quantity", 7}, {"selling_price", 300}, {"purchase_price", 260}, {"is_active", 1}});
    InventoryScreen& s = open(1366, 768);
    s.findChild<QToolButton*>("inventoryReport")->click();
    test::settle();
    auto* options = shownTopLevel<StockReportOptionsSheet>("stockReportOptionsSheet");
    ASSERT_TRUE(options) << "the PDF button opens the report choice";
    options->wholeReport()->click();
    ASSERT_TRUE(test::waitUntil([] { return shownTopLevel<QWidget>("reportActionSheet") != nullptr; }));
    QTest::mouseClick(shownTopLevel<QWidget>("reportActionSheet")->findChild<QPushButton*>("downloadReportChoice"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return shownTopLevel<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    PdfPreviewDialog* preview = shownTopLevel<PdfPreviewDialog>("pdfPreviewDialog");
    ASSERT_GE(preview->document()->pageCount(), 1);
    // Reads the text out of the finished PDF, so the product is proved to be on the page and not
    // just in the data. The text itself is printed when the check fails.
    EXPECT_TRUE(preview->document()->getAllText(0).text().contains(QStringLiteral("Daal Masoor")))
        << preview->document()->getAllText(0).text().toStdString();
    preview->reject();
    test::settle();
    // Asked at the end, after the report has been made, so it covers the whole way from the button
    // to the preview.
    EXPECT_FALSE(productsProvider().listAsked()) << "the store's list was asked for";
}

TEST_F(StockBookTest, InUrduEveryTextIsUrdu)
{
    add("Kala Chana", 3, 5);
    // Set before the screen is built, so the check is on the texts with which it opens.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    InventoryScreen& s = open();
    EXPECT_EQ(s.tabs()->tabText(InventoryScreen::movementsTab), "اسٹاک کی آمد و رفت");
    EXPECT_EQ(shown("inventoryCount"), "1 آئٹمز");
    EXPECT_EQ(s.search()->placeholderText(), "نام، اردو، بارکوڈ، ایس کے یو، ریک تلاش کریں…");
    // Every text of the page's own widgets on every tab, the starter categories included; only
    // the currency's letters may stay Latin.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    // The finds are collected and reported together, so one failing run names every text that is
    // left to translate.
    QStringList english;
    for (int tab = 0; tab < s.tabs()->count(); ++tab) {
        s.tabs()->setCurrentIndex(tab);
        test::settle();
        QWidget* content = s.findChild<QWidget*>("inventoryContent");
        for (QWidget* w : content->findChildren<QWidget*>()) {
            // Hidden widgets belong to other tabs or states and are seen when their own tab comes
            // up, if it shows them.
            if (!w->isVisibleTo(content))
                continue;
            QString text;
            // The four kinds of widget keep their text in different places: a search box is judged
            // by its placeholder and a tab bar by all its tabs. Other widgets give an empty text,
            // which cannot match.
            if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                text = e->placeholderText();
            else if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i)
                    text += t->tabText(i) + u' ';
            // Taken out before the match, otherwise each amount would count as an English word.
            text.remove(QStringLiteral("Rs"));
            if (latinWord.match(text).hasMatch())
                english << w->objectName() + QStringLiteral(": ") + text;
        }
    }
    // Widgets that are shared by several tabs turn up once for each, so repeats are removed.
    english.removeDuplicates();
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral("\n")).toStdString();
}

TEST_F(StockBookTest, PicturesShowTheBookAndTheSheetWhole)
{
    stockShop();
    renderLooks(QStringLiteral("stock_book"), [] { return new InventoryScreen; }, {}, kWindowLooks);
    renderLooks(
        QStringLiteral("stock_book_low"), [] { return new InventoryScreen; },
        [](QWidget& w) -> QWidget* {
            // The step changes the tab of the screen it is given and opens nothing, so it has no
            // widget to hand back.
            static_cast<InventoryScreen&>(w).tabs()->setCurrentIndex(InventoryScreen::lowStockTab);
            return nullptr;
        },
        kWindowLooks);
    renderLooks(
        QStringLiteral("stock_adjustment_sheet"), [] { return new InventoryScreen; },
        [](QWidget& w) -> QWidget* {
            // Takes whichever product is first in the store, since the picture needs a product but
            // no particular one.
            const ProductModel product = productsProvider().state().products.first();
            StockAdjustmentSheet* sheet = StockAdjustmentSheet::open(product, StockDirection::stockOut, &w);
            test::settle();
            return sheet;
        },
        kWindowLooks);
    // Switched after the English pictures, since the language holds for the screens built from
    // here on.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("stock_book"), [] { return new InventoryScreen; }, {}, urdu);
}

// What one product card of the profit tab shows.
struct ProfitCardText {
    QString sold, margin, unit, sellBuy, stock;
    // Set from the colour in the margin label's style and not from the number, so a wrong colour
    // shows as an error of its own.
    bool marginRed = false;
};

// The cards in sight: the list keeps a few more out of sight for the rows to come.
QList<QWidget*> shownProfitCards(const ProductProfitTab& tab)
{
    // Cards kept in reserve are children of the tab too, so asking by object name alone would
    // count too many.
    QList<QWidget*> shown;
    for (QWidget* card : tab.findChildren<QWidget*>("profitCard"))
        if (card->isVisibleTo(&tab))
            shown << card;
    return shown;
}

// The card of the product of that name, brought into sight (the lists here hold a stretch from
// their first row).
std::optional<ProfitCardText> profitCard(const ProductProfitTab& tab, const QString& name)
{
    // The position in listed() is also the row of the card, so the name found there says where to
    // scroll. Without the scroll a product further down might have no card in sight.
    const QList<ProductModel> listed = tab.listed();
    for (int row = 0; row < listed.size(); ++row)
        if (listed[row].name == name)
            tab.cards()->scrollToRow(row);
    for (QWidget* card : shownProfitCards(tab)) {
        // Cards are matched by the accessible name of their name widget, which has to equal the
        // product's name in full.
        if (card->findChild<QWidget*>("profitName")->accessibleName() != name)
            continue;
        auto text = [card](const char* object) { return card->findChild<QLabel*>(QLatin1String(object))->text(); };
        QLabel* margin = card->findChild<QLabel*>("profitMargin");
        return ProfitCardText{text("profitSold"), margin->text(), text("profitUnit"), text("profitSellBuy"), text("profitStock"),
                              margin->styleSheet().contains(QStringLiteral("#dc2626"))};
    }
    // No card for that name. Callers that read a field directly rely on the product being listed.
    return std::nullopt;
}

// Sorted, so that callers compare which products are listed and not their order.
QStringList profitNames(const ProductProfitTab& tab)
{
    QStringList out;
    for (const ProductModel& p : tab.listed())
        out << p.name;
    out.sort();
    return out;
}

// Adds products with chosen prices to the stock book fixture and opens the screen on its profit
// tab. Its products are read separately from those of the item list, so profitRead() has to be
// called after each change of tab or search before the cards are looked at.
class ProductProfitTabTest : public StockBookTest {
protected:
    // Prices are given in paisas, 100 to the rupee, so 25000 is 250 rupees and part rupees can be
    // written exactly. The threshold is 0.
    static void priced(const char* name, double stock, qint64 sellPaisas, qint64 buyPaisas)
    {
        add(name, stock, 0, [=](ProductModel& p) {
            p.sellingPrice = Money::fromPaisas(sellPaisas);
            p.purchasePrice = Money::fromPaisas(buyPaisas);
        });
    }
    // Rice earns, oil sells at a loss, the bag cost nothing, ghee is sold below zero stock and
    // sugar earns a fraction of a rupee on each unit.
    void profitShop()
    {
        // Profit on the stock is price less cost, times quantity: rice 50 x 4 = 200, oil -50 x 4 =
        // -200, the bag 30 x 2 = 60, ghee 50 x -3 = -150 and sugar 12.75 x 1.
        priced("Basmati Rice", 4, 25000, 20000);
        priced("Cooking Oil", 4, 15000, 20000);
        priced("Shopping Bag", 2, 3000, 0);
        priced("Desi Ghee", -3, 25000, 20000);
        priced("Sugar", 1, 16275, 15000);
    }
    // Goes through open(), so the figures and the list have been read before the tab is changed
    // and its own read is waited for.
    InventoryScreen& openProfit(int width = 400, int height = 800)
    {
        InventoryScreen& s = open(width, height);
        s.tabs()->setCurrentIndex(InventoryScreen::profitTab);
        profitRead(s);
        return s;
    }
    static void profitRead(const InventoryScreen& s)
    {
        // Waits for the reading flag to fall, then lets the cards be laid out before anything is
        // measured.
        EXPECT_TRUE(test::waitUntil([&s] { return !s.isReadingProfit(); })) << "the profit tab's products were never read";
        test::settle();
    }
};

// Products of another counter, in the file only, have their cards and count in the total; the
// store's list is not read for them.
TEST_F(ProductProfitTabTest, ProductsOnlyTheFileHoldsShowTheirProfit)
{
    fileOnly("x-rice", "Basmati Rice", {{"stock_quantity", 4}, {"selling_price", 250}, {"purchase_price", 200}, {"is_active", 1}});
    InventoryScreen& s = openProfit();
    ProductProfitTab& tab = *s.profitPage();
    // One product with 50 profit on each of 4 units gives 200.
    EXPECT_EQ(tab.totalLabel()->text(), currencyProvider().state().symbol() + QStringLiteral(" 200"));
    EXPECT_EQ(profitNames(tab), QStringList{"Basmati Rice"});
    ASSERT_TRUE(profitCard(tab, "Basmati Rice"));
    // Checked last, so it covers the opening of the screen, the total and the card.
    EXPECT_FALSE(productsProvider().listAsked()) << "the store's list was asked for";
}

TEST_F(ProductProfitTabTest, EachProductShowsItsProfitAndTheTotalCountsEarnersOnly)
{
    profitShop();
    InventoryScreen& s = openProfit();
    ProductProfitTab& tab = *s.profitPage();
    ASSERT_TRUE(tab.isVisible()) << "the Product Profit tab shows the profit page";
    // The currency sign is taken from the provider, so the expected texts follow the currency that
    // is set.
    const QString rs = currencyProvider().state().symbol();
    // 200 from rice, 60 from the bag, 12.75 from sugar, less 150 for ghee sold below zero; the
    // oil's loss adds nothing.
    EXPECT_EQ(tab.totalLabel()->text(), rs + QStringLiteral(" 122"));
    EXPECT_TRUE(tab.totalLabel()->isVisible());

    // The amounts drop the part of a rupee: a total of 122.75 shows as 122, and sugar's 12.75 and
    // 162.75 as 12 and 162. The oil's margin is -50 on 150, or -33.3%. The bag, which has no cost,
    // shows 0.0%. Red goes with a negative margin, so the ghee stays plain although its stock
    // figure is negative.
    const struct {
        const char* name;
        const char* margin;
        bool red;
        const char* unit;
        const char* sell;
        const char* buy;
        const char* stock;
    } cases[] = {
        // The margin is the profit's share of the price (50 on 250), never the mark-up on cost.
        {"Basmati Rice", "20.0% margin", false, " 50", "250", "200", " 200"},
        {"Cooking Oil", "-33.3% margin", true, " -50", "150", "200", " -200"},
        {"Shopping Bag", "0.0% margin", false, " 30", "30", "0", " 60"},
        {"Desi Ghee", "20.0% margin", false, " 50", "250", "200", " -150"},
        {"Sugar", "7.8% margin", false, " 12", "162", "150", " 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied out of the card at once, so the texts stay good when the next product is scrolled
        // to.
        const std::optional<ProfitCardText> card = profitCard(tab, QString::fromUtf8(c.name));
        ASSERT_TRUE(card.has_value());
        // No bill store answers on this device, so nothing counts as sold.
        EXPECT_EQ(card->sold, "0 items sold");
        EXPECT_EQ(card->margin, c.margin);
        EXPECT_EQ(card->marginRed, c.red);
        EXPECT_EQ(card->unit, rs + QString::fromUtf8(c.unit));
        EXPECT_EQ(card->sellBuy, rs + QLatin1String(c.sell) + QStringLiteral(" / ") + rs + QLatin1String(c.buy));
        EXPECT_EQ(card->stock, rs + QString::fromUtf8(c.stock));
    }
}

TEST_F(ProductProfitTabTest, SoldQuantitiesComeFromTheBillsOnceTheyAreLoaded)
{
    ProductModel rice;
    rice.id = QStringLiteral("rice");
    rice.name = QStringLiteral("Basmati Rice");
    // The second product has an empty name, to see what its card and avatar do with it. Both are
    // built by hand, because the tab is filled directly here and no store is involved.
    ProductModel ghee;
    ghee.id = QStringLiteral("ghee");
    ghee.name = QString();
    // 8.5 units and 2,125.50 rupees: the card shows 8 and 2,125, so both figures are cut down and
    // not rounded up.
    const QHash<QString, ProductSale> sold{{QStringLiteral("rice"), {8.5, Money::fromPaisas(212550)}}};

    ProductProfitTab tab;
    tab.resize(400, 800);
    tab.show();
    const ProductsState state = ProductsState::data({rice, ghee});
    tab.fill(state, sold, QStringLiteral("Rs"), QString());
    EXPECT_EQ(profitCard(tab, QStringLiteral("Basmati Rice"))->sold, "8 items sold \u00B7 Rs 2,125");
    // A product without a sale entry counts as 0 sold, and no amount follows it.
    EXPECT_EQ(profitCard(tab, QString())->sold, "0 items sold");
    // A product without a name shows P in its avatar.
    EXPECT_EQ(tab.findChildren<EntityAvatar*>().last()->fallbackText(), "P");

    // No sales at all, as before the bills are loaded, must read as 0 sold and not keep the figure
    // of the last fill.
    tab.fill(state, std::nullopt, QStringLiteral("Rs"), QString());
    EXPECT_EQ(profitCard(tab, QStringLiteral("Basmati Rice"))->sold, "0 items sold");

    // While the products load there is no total and no card, only the spinner.
    tab.fill(ProductsState{}, sold, QStringLiteral("Rs"), QString());
    EXPECT_TRUE(tab.listed().isEmpty());
    EXPECT_FALSE(tab.totalLabel()->isVisibleTo(&tab));
    EXPECT_TRUE(shownProfitCards(tab).isEmpty());
    EXPECT_TRUE(tab.findChild<Spinner*>()->isVisibleTo(&tab));

    // The state has a product and the mark of a failed load; the error must win, and the total
    // must stay hidden.
    ProductsState failed = ProductsState::data({rice});
    failed.loadFailed = true;
    tab.fill(failed, std::nullopt, QStringLiteral("Rs"), QString());
    QLabel* error = tab.findChild<QLabel*>("profitError");
    EXPECT_TRUE(error->isVisibleTo(&tab));
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Error: "))) << error->text().toStdString();
    EXPECT_FALSE(tab.totalLabel()->isVisibleTo(&tab));
}

// The list and its total are read apart: a total that could not be read hides only its card,
// while the products read are listed; a total read shows beside them.
TEST_F(ProductProfitTabTest, AFailedTotalHidesOnlyItsCard)
{
    profitShop();
    // The list is read by a page of its own, without the screen, so that it can be combined with
    // any state of the total.
    StockBookQuery query;
    query.scope = product_lookup::Scope::picker;
    StockBookPageNotifier page(AppContext::current(), query);
    // Both conditions are needed: the answer has to belong to this query, and no further read may
    // be running.
    ASSERT_TRUE(test::waitUntil([&page] { return page.answersQuery() && !page.state().isLoading(); }));
    // Built by hand, so the total fails while the list beside it has been read without error.
    QueryState<Money> failed;
    failed.status = QueryState<Money>::Status::error;
    failed.error = QStringLiteral("disk I/O error");
    struct Case {
        const char* name;
        QueryState<Money> total;
        bool totalShown;
    };
    const Case cases[] = {
        {"read", QueryState<Money>::data(Money::fromRupees(1234)), true},
        {"reading", QueryState<Money>{}, false},
        {"failed", failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tab for each case, so nothing that the last case showed or hid can remain.
        ProductProfitTab tab;
        tab.resize(400, 800);
        tab.show();
        tab.fill(&page, c.total, std::nullopt, QStringLiteral("Rs"));
        test::settle();
        EXPECT_EQ(tab.totalLabel()->isVisibleTo(&tab), c.totalShown);
        if (c.totalShown)
            EXPECT_EQ(tab.totalLabel()->text(), "Rs 1,234");
        EXPECT_FALSE(tab.findChild<QLabel*>("profitError")->isVisibleTo(&tab)) << "the list was read";
        // The shop has five products, and all of them are listed in each of the three cases.
        EXPECT_EQ(profitNames(tab).size(), 5) << "every product read is listed";
    }
}

// What the counter sold reaches the tab from the books, less what came back.
TEST_F(ProductProfitTabTest, WhatTheCounterSoldShowsLessItsReturns)
{
    priced("Basmati Rice", 10, 25000, 20000);
    priced("Cooking Oil", 4, 15000, 20000);
    InventoryScreen& s = openProfit();
    ProductProfitTab& tab = *s.profitPage();
    QString rice;
    // The sale refers to the product by id, which the store holds, so the id is looked up by name
    // first.
    for (const ProductModel& p : productsProvider().state().list())
        if (p.name == "Basmati Rice")
            rice = p.id;
    NewSale sale;
    SaleLine line;
    line.productId = rice;
    line.productName = QStringLiteral("Basmati Rice");
    line.quantity = 3;
    line.unitPrice = Money::fromRupees(250);
    sale.items = {line};
    // Paid in full: the subtotal, the total and the paid amount are all 3 x 250 = 750.
    sale.subtotal = sale.totalAmount = sale.paidAmount = line.lineTotal();
    ASSERT_TRUE(test::run(invoicesProvider().createInvoice(sale)));
    const QString rs = currencyProvider().state().symbol();
    // The tab learns of the sale by itself and reads later, so the card is asked again until it
    // changes.
    EXPECT_TRUE(test::waitUntil([&] { return profitCard(tab, QStringLiteral("Basmati Rice"))->sold == "3 items sold \u00B7 " + rs + " 750"; }))
        << profitCard(tab, QStringLiteral("Basmati Rice"))->sold.toStdString();
    EXPECT_EQ(profitCard(tab, QStringLiteral("Cooking Oil"))->sold, "0 items sold");

    // One bag comes back through the bill's edit.
    const InvoiceModel bill = *invoicesProvider().lastSaved();
    ASSERT_TRUE(bill.items && bill.items->size() == 1);
    const InvoiceItemModel& sold = bill.items->first();
    // Of the 3 sold, 2 are kept under the old line's id and 1 is handed back, with the amounts of
    // 250 and 500 that go with them.
    ASSERT_TRUE(test::run(invoicesProvider().updateInvoice(
        bill.id, {KeptLine{.id = sold.id, .productId = rice, .name = sold.productName, .quantity = 2, .unitPrice = sold.unitPrice}},
        {ReturnedLine{.productId = rice, .name = sold.productName, .quantity = 1, .unitPrice = sold.unitPrice}}, toText(bill.status), {},
        Money::fromRupees(250), {}, Money::fromRupees(500))));
    // 3 sold less 1 returned leaves 2, and the amount falls from 750 to 500 with them.
    EXPECT_TRUE(test::waitUntil([&] { return profitCard(tab, QStringLiteral("Basmati Rice"))->sold == "2 items sold \u00B7 " + rs + " 500"; }))
        << profitCard(tab, QStringLiteral("Basmati Rice"))->sold.toStdString();
}

TEST_F(ProductProfitTabTest, OneSearchTextFiltersTheProfitListAndTheItemTabs)
{
    profitShop();
    InventoryScreen& s = openProfit();
    ProductProfitTab& tab = *s.profitPage();
    // Remembered before the search, to show that it stays the same when fewer products are listed.
    const QString total = tab.totalLabel()->text();

    // Typed key by key, as a user would, and in capitals, which must not matter.
    QTest::keyClicks(tab.search(), QStringLiteral("RICE"));
    profitRead(s);
    EXPECT_EQ(profitNames(tab), QStringList{"Basmati Rice"});
    EXPECT_EQ(shownProfitCards(tab).size(), 1);
    EXPECT_EQ(tab.totalLabel()->text(), total) << "the total ignores the search";

    s.tabs()->setCurrentIndex(InventoryScreen::allItemsTab);
    test::settle();
    // The text typed on the profit tab filters the list of all items as well, without being typed
    // again.
    EXPECT_EQ(listedNames(), QStringList{"Basmati Rice"});

    // Set in the box of the item tabs while the profit tab is out of sight; its list has to follow
    // when it is opened.
    s.search()->setText(QStringLiteral("oil"));
    s.tabs()->setCurrentIndex(InventoryScreen::profitTab);
    profitRead(s);
    EXPECT_EQ(profitNames(tab), QStringList{"Cooking Oil"});
    EXPECT_EQ(tab.search()->text(), "RICE") << "the profit box shows only what was typed into it";

    // The text in the profit box replaces "oil" as the shared search, and since no product
    // matches, the empty text must appear.
    tab.search()->setText(QStringLiteral("paneer"));
    profitRead(s);
    EXPECT_TRUE(tab.listed().isEmpty());
    QLabel* empty = tab.findChild<QLabel*>("profitEmpty");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "No products found");
}

TEST_F(ProductProfitTabTest, InUrduTheTabSpeaksUrdu)
{
    priced("Basmati Rice", 4, 25000, 20000);
    // The language is set before the screen is opened, so the cards are built with Urdu texts from
    // the start.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    InventoryScreen& s = openProfit();
    ProductProfitTab& tab = *s.profitPage();
    EXPECT_EQ(tab.search()->placeholderText(), "منافع کی تفصیل تلاش کریں…");
    const std::optional<ProfitCardText> card = profitCard(tab, QStringLiteral("Basmati Rice"));
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->sold, "0 آئٹمز فروخت ہوئے");
    EXPECT_EQ(card->margin, "20.0% منافع");
}

TEST_F(ProductProfitTabTest, PicturesShowTheProfitTabWhole)
{
    profitShop();
    // A very long name and wide figures, with a profit of 2,500 on each of 1,200 units, which
    // makes 3,000,000. This gives the pictures a card that is hard to fit on a phone.
    priced("Extra Long Product Name Of A Basmati Rice Sack Of Fifty Kilograms", 1200, 1250000, 1000000);
    const auto profit = [](QWidget& w) -> QWidget* {
        auto& s = static_cast<InventoryScreen&>(w);
        s.tabs()->setCurrentIndex(InventoryScreen::profitTab);
        // Without this wait the picture could be taken while the products are still being read.
        profitRead(s);
        return nullptr;
    };
    renderLooks(QStringLiteral("stock_book_profit"), [] { return new InventoryScreen; }, profit, kWindowLooks);
    // Set after the English pictures have been drawn, so that the same name can be drawn again
    // with the Urdu looks.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("stock_book_profit"), [] { return new InventoryScreen; }, profit, urdu);
}

} // namespace
} // namespace tv
