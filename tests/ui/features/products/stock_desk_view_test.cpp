// The stock book in a wide window as the owner uses it: the figures, the product list with its
// search and tabs, the first product chosen by itself, the chosen product's prices, attributes
// and stock history, the quick stock in and out dialog booking through the product store, the
// switch to the narrow stock book and back, and its pictures in English and Urdu.
#include "support/held_worker.h"
#include "core/offline/offline_database.h"
#include "support/local_stock_movements.h"
#include "core/services/device_session_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/services/stock_desk_lines.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/products/widgets/desktop_inventory_master_detail_view.h"
#include "features/products/widgets/quick_stock_dialog.h"
#include "features/products/widgets/stock_desk_list_model.h"
#include "ui/features/chosen_language.h"
#include "features/products/widgets/stock_history_model.h"
#include "features/products/widgets/stock_report_options_sheet.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/fake_clock.h"
#include "ui/features/products/products_screen_fixture.h"
#include "ui/features/screen_test.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {
namespace {

// A text as read, without the marks that keep a signed number in order inside Urdu.
QString plain(QString text)
{
    // 0x2066 and 0x2069 are the Unicode left-to-right isolate and its closing mark. They are
    // invisible but count in a string comparison, so a label that reads "-2 Items" would not equal
    // "-2 Items" until they are gone. The text is taken by value, so the caller's string keeps its
    // marks.
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// Fixture for the wide stock book. A test fills the shop, calls open(), then changes the view and
// waits for the matching read before it looks at rows or labels, because the list, the history and
// the figures are each read apart from the call that asks for them. The inherited screen is the
// state the helpers share: desk(), shown(), listedNames() and openQuick() all go through it, so
// none of them works before a screen is built.
class DesktopStockViewTest : public test::ProductsScreenTest<InventoryScreen> {
protected:
    // A grocery with all its catalogue fields, a low pulse, a service and a sack of rice; the list
    // is in name order.
    void stockShop()
    {
        // A stock of 0 under a threshold of 5 would make any goods low, so this row shows where a
        // service is treated differently. It is added first but sorts last, which lets the
        // expected list order prove the sorting.
        add("Mobile repair", 0, 5, [](ProductModel& p) { p.itemType = ItemType::service; });
        // The cost has paisas on purpose of two checks: the detail line rounds it to Rs. 1,400,
        // while the quick dialog must prefill and book exactly 1399.60. The stock of 40 is well
        // above the threshold, so this product is never low here.
        add("Basmati Rice", 40, 5, [](ProductModel& p) { p.purchasePrice = *Money::fromDouble(1399.6); });
        // Stock 3 against a threshold of 5 makes this the one low product that is not a service.
        // Each catalogue text belongs to this product alone, so a search hit on it shows that its
        // field is searched. The selling price stays at the fixture's Rs. 250.
        add("Kala Chana", 3, 5, [](ProductModel& p) {
            p.alternativeName = QStringLiteral("کالا چنا");
            p.categoryName = QStringLiteral("Grocery");
            p.subCategoryName = QStringLiteral("Pulses");
            p.sku = QStringLiteral("KC-1");
            p.barcode = QStringLiteral("8964000111");
            p.brandName = QStringLiteral("Mitchells");
            p.rackLocation = QStringLiteral("A2");
            p.wholesalePrice = Money::fromRupees(230);
        });
    }
    // Builds a fresh screen, destroying any earlier one, and returns once the figures and the
    // product list have been read. Rows already in the shop are therefore on show when it returns.
    // The width must be one that gives the desktop view, since listRead() goes through desk().
    // Tests that look at the loading state build the screen themselves, as this would wait past
    // it.
    InventoryScreen& open(int width = 1366, int height = 768)
    {
        screen = std::make_unique<InventoryScreen>();
        screen->resize(width, height);
        screen->show();
        test::settle();
        EXPECT_TRUE(figuresRead());
        listRead();
        return *screen;
    }
    // The product list read for what the view asks now, and drawn.
    void listRead() { EXPECT_TRUE(pageRead(desk().page())); }
    // The chosen product's history read for what the view asks now, and drawn.
    void historyRead() { EXPECT_TRUE(pageRead(desk().historyPage())); }
    // Asks the screen for its view on each call instead of keeping a pointer, so it follows a
    // screen replaced by open(). The expectation fails when the window is too narrow for the
    // desktop view, even if the view object is still kept.
    DesktopInventoryMasterDetailView& desk()
    {
        DesktopInventoryMasterDetailView* view = screen->desktopView();
        EXPECT_TRUE(view && screen->showsDesktopView());
        return *view;
    }
    // Waits for the list first, so it can be called straight after a search text or a tab has
    // changed without picking up the rows of the previous question.
    QStringList listedNames()
    {
        listRead();
        QStringList out;
        for (const ProductModel& p : desk().listed())
            out << p.name;
        return out;
    }
    // Finds a label by its object name and gives its text as it stands, without waiting. A caller
    // that expects a new value has to let the read behind it finish first, or poll with waitUntil.
    QString shown(const char* name) { return desk().findChild<QLabel*>(QLatin1String(name))->text(); }
    // Looks in the store's loaded list, not in the file, and gives a copy. The copy's id stays
    // good for later calls, but its stock does not follow later bookings; tests ask productById()
    // for the stock after a write.
    static std::optional<ProductModel> named(const QString& name)
    {
        for (const ProductModel& p : productsProvider().state().products)
            if (p.name == name)
                return p;
        return std::nullopt;
    }
    // Books through the product store, the same way as the app, and returns whether the store
    // accepted it. No reason is set on the request, so with empty notes the history has to find
    // its own words, such as "Stock Deducted".
    static bool book(const ProductModel& p, StockDirection direction, double quantity, const QString& notes,
                     StockReference reference = StockReference::manual)
    {
        StockMovementRequest r;
        r.direction = direction;
        r.productId = p.id;
        r.quantity = quantity;
        r.notes = notes;
        r.referenceType = reference;
        // A minute after the last booking, so the history's newest-first order is certain.
        static int minutes = 0;
        // The count is static, so it keeps growing across the tests of one run: the first booking
        // is stamped one minute ahead of now, the second two. The clock lives to the end of the
        // function, so it covers the whole write.
        test::FakeClock clock(QDateTime::currentDateTimeUtc().addSecs(60 * ++minutes));
        return test::run(productsProvider().addStockMovement(r));
    }
    // The product's movements after its opening stock, newest first.
    static QList<StockMovement> bookedFor(const QString& productId)
    {
        // Adding a product with stock leaves an opening movement of its own. Leaving that kind out
        // lets a test count just what it booked, and an empty list then means that nothing was
        // booked.
        QList<StockMovement> out;
        for (const StockMovement& m : test::storedMovements(productId))
            if (m.referenceType != StockReference::opening)
                out.append(m);
        return out;
    }
    // Opens the dialog for stock in (true) or out (false). The task is started detached because
    // the test has to go on and work the dialog while it is open. Callers hold the result in a
    // QPointer, since the dialog may be deleted once it closes.
    QuickStockDialog* openQuick(bool in)
    {
        startDetached(desk().showQuickStockDialog(in));
        test::settle();
        return screen->window()->findChild<QuickStockDialog*>();
    }

};

// Follows one set of numbers through the whole desk. Kala Chana goes 3 + 4 - 2 = 5, which the
// figures, the list row, the detail pane and the history must agree on.
TEST_F(DesktopStockViewTest, ShowsTheFiguresTheListAndTheFirstProductsHistory)
{
    stockShop();
    const ProductModel chana = *named("Kala Chana");
    ASSERT_TRUE(book(chana, StockDirection::stockIn, 4, QStringLiteral("Bill 12")));
    ASSERT_TRUE(book(chana, StockDirection::stockOut, 2, QString()));
    // The bookings were made before any screen existed; the movements are read again so that the
    // history starts from them.
    test::run(stockMovementsProvider().reload());
    open();
    DesktopInventoryMasterDetailView& v = desk();
    // 40 × 250 for the rice, 5 × 250 for the chana and 0 for the service: 10,000 + 1,250 = 11,250.
    // At purchase prices the sum would be different, so the figure also proves which price is
    // used.
    EXPECT_EQ(shown("stockDeskValue"), "Rs. 11,250") << "selling price × stock over every product";
    QLabel* basis = desk().findChild<QLabel*>("stockDeskValueBasis");
    ASSERT_TRUE(basis) << "the card names the price its value counts at";
    EXPECT_EQ(basis->text(), "at selling price");
    EXPECT_TRUE(basis->isVisibleTo(&desk()));
    EXPECT_EQ(shown("stockDeskHealthTitle"), "Low Stock Alerts");
    EXPECT_EQ(shown("stockDeskHealth"), "1 Items Low") << "the service is no low-stock alert";
    EXPECT_EQ(v.tabChips()[1]->text(), "Low Stock (1)");
    EXPECT_EQ(listedNames(), QStringList({"Basmati Rice", "Kala Chana", "Mobile repair"}));
    const QAbstractItemModel* rows = v.productList()->model();
    EXPECT_EQ(rows->index(0, 0).data().toString(), "Basmati Rice\nSell: Rs. 250\n40 Items\nIn Stock");
    // Stock 5 equals the threshold of 5, so this row proves that a product counts as low at its
    // threshold and not just below it.
    EXPECT_EQ(rows->index(1, 0).data().toString(), "Kala Chana\nSell: Rs. 250\n5 Items\nLow Stock");

    ASSERT_EQ(v.selectedId(), named("Basmati Rice")->id) << "the first listed product is chosen by itself";
    // The chana is second in the list, so the detail checked from here on comes from select() and
    // not from the automatic choice of the first row.
    v.select(chana.id);
    EXPECT_EQ(v.rightPane(), v.detailPane());
    EXPECT_EQ(shown("stockDeskName"), "Kala Chana");
    EXPECT_EQ(shown("stockDeskPrices"), "Purchase: Rs. 200 \u2022 Selling: Rs. 250 \u2022 Wholesale: Rs. 230");
    EXPECT_EQ(shown("stockDeskAttributes"),
              "SKU: KC-1 \u2022 Code: 8964000111 \u2022 Cat: Grocery \u2022 Sub-Cat: Pulses \u2022 Brand: Mitchells \u2022 Rack: A2");
    EXPECT_EQ(shown("stockDeskStock"), "5 Items");
    historyRead();
    const QAbstractItemModel* history = v.historyList()->model();
    ASSERT_EQ(history->rowCount(), 3) << "the opening stock and both bookings";
    // The stock out was booked without notes, so the row shows the app's own words. Each row fills
    // either the in or the out column and puts a dash in the other.
    EXPECT_EQ(history->index(0, 0).data(StockHistoryModel::NotesRole).toString(), "Stock Deducted") << "newest first";
    EXPECT_EQ(history->index(0, 0).data(StockHistoryModel::InRole).toString(), "-");
    EXPECT_EQ(plain(history->index(0, 0).data(StockHistoryModel::OutRole).toString()), "-2 Items");
    EXPECT_EQ(history->index(1, 0).data(StockHistoryModel::NotesRole).toString(), "Bill 12");
    EXPECT_EQ(plain(history->index(1, 0).data(StockHistoryModel::InRole).toString()), "+4 Items");
    EXPECT_EQ(history->index(1, 0).data(StockHistoryModel::OutRole).toString(), "-");

    // Another product: the lines follow it; a wholesale price of 0 and no attributes leave them out.
    v.select(named("Basmati Rice")->id);
    // The cost of 1399.6 is shown in whole rupees here.
    EXPECT_EQ(shown("stockDeskPrices"), "Purchase: Rs. 1,400 \u2022 Selling: Rs. 250");
    EXPECT_FALSE(v.findChild<QLabel*>("stockDeskAttributes")->isVisible());
    historyRead();
    // The same model object is used for both products. It must now hold the rice's opening stock
    // alone, with none of the chana's three rows left.
    EXPECT_EQ(history->rowCount(), 1);
}

// A product of another counter, in the file only, is chosen by itself and shows its detail: the
// view reads it by its id, never the store's whole list; a booking moves what it shows.
TEST_F(DesktopStockViewTest, AProductOnlyTheFileHoldsShowsItsDetail)
{
    // The row goes into the database without passing through the product store, so the test names
    // it by its id; named() searches the store's list.
    fileOnly("x-daal", "Daal Masoor", {{"stock_quantity", 7}, {"selling_price", 300}, {"purchase_price", 260}, {"is_active", 1},
                                       {"sale_unit", "Kg"}, {"low_stock_threshold", 2}});
    open();
    DesktopInventoryMasterDetailView& v = desk();
    ASSERT_EQ(v.selectedId().value_or(QString()), "x-daal");
    // The id is chosen as soon as the list is read, but the product itself comes from a further
    // read, so the pane is waited for and not checked at once.
    ASSERT_TRUE(test::waitUntil([&] { return v.rightPane() == v.detailPane(); })) << "the detail never showed";
    EXPECT_EQ(shown("stockDeskName"), "Daal Masoor");
    EXPECT_EQ(shown("stockDeskStock"), "7 Items");
    ASSERT_TRUE(test::run(productsProvider().adjustStock("x-daal", 3)));
    // 7 + 3 = 10. The booking returns before the view has read the product again, hence the
    // polling.
    EXPECT_TRUE(test::waitUntil([&] { return shown("stockDeskStock") == "10 Items"; })) << shown("stockDeskStock").toStdString();
    EXPECT_FALSE(productsProvider().listAsked()) << "the store's list was asked for";
    EXPECT_EQ(productsProvider().wholeReads(), 0);
}

// Covers the search over the catalogue fields, then the low tab, then both together. The tab and
// its count follow different rules: the tab lists a service at or under its threshold, the count
// leaves it out.
TEST_F(DesktopStockViewTest, TheListSearchesEveryFieldAndTheLowTabKeepsServices)
{
    stockShop();
    open();
    DesktopInventoryMasterDetailView& v = desk();
    struct Search {
        const char* typed;
        QStringList found;
    };
    // The terms cover surrounding spaces, either letter case, part of a word or code, and the Urdu
    // name. The empty term comes last: it shows that clearing the search brings the full list
    // back, and leaves the tab checks below without a filter.
    for (const Search& s : {Search{"  pulses ", {"Kala Chana"}}, Search{"mitch", {"Kala Chana"}}, Search{"kc-1", {"Kala Chana"}},
                            Search{"8964", {"Kala Chana"}}, Search{"a2", {"Kala Chana"}}, Search{"کالا", {"Kala Chana"}},
                            Search{"grocery", {"Kala Chana"}}, Search{"RICE", {"Basmati Rice"}}, Search{"", {"Basmati Rice", "Kala Chana", "Mobile repair"}}}) {
        SCOPED_TRACE(s.typed);
        // The literals hold UTF-8, and one of them is Urdu, so a Latin-1 conversion would search
        // for the wrong letters.
        v.listSearch()->setText(QString::fromUtf8(s.typed));
        EXPECT_EQ(listedNames(), s.found);
    }

    v.tabChips()[1]->click();
    EXPECT_EQ(listedNames(), QStringList({"Kala Chana", "Mobile repair"})) << "stock at or under its threshold, a service too";
    EXPECT_EQ(v.tabChips()[1]->text(), "Low Stock (1)") << "the count leaves the service out";
    const QAbstractItemModel* rows = v.productList()->model();
    // Row 1 is the service: stock 0 under its threshold of 5 gives it the low label in its row
    // although the alert count passes over it.
    EXPECT_TRUE(rows->index(1, 0).data().toString().endsWith("0 Items\nLow Stock"));

    // Nothing low left: the list says so and the right pane keeps the product it showed.
    const QString chosen = *v.selectedId();
    // The low tab is still on. The rice matches the words but has 40 in stock, so an empty list
    // shows that the tab and the search are applied together.
    v.listSearch()->setText("rice");
    EXPECT_TRUE(listedNames().isEmpty());
    EXPECT_EQ(shown("stockDeskListEmpty"), "No stock items found");
    EXPECT_EQ(v.selectedId(), chosen);
    EXPECT_EQ(v.rightPane(), v.detailPane());
}

// The held worker keeps the figures from being answered inside the inner block, so the loading
// text can be checked without a race. Leaving the block releases the worker, and only then can
// figuresRead() succeed.
TEST_F(DesktopStockViewTest, TheFiguresSayTheyAreLoadingUntilTheFileAnswers)
{
    stockShop();
    {
        // The figures' answer waits behind this, however quickly the worker would give it.
        test::HeldWorker held(OfflineDatabase::instance());
        // A read asked now, as after a write: the figures of the last read are not shown as its answer.
        stockFiguresProvider(AppContext::current().scope()).invalidate();
        // Built by hand because open() would wait for figures that cannot arrive while the worker
        // is held.
        screen = std::make_unique<InventoryScreen>();
        screen->resize(1366, 768);
        screen->show();
        EXPECT_EQ(shown("stockDeskValue"), "Loading\u2026") << "no zero for a figure not read yet";
        EXPECT_EQ(shown("stockDeskHealth"), "Loading\u2026");
    }
    ASSERT_TRUE(figuresRead());
    // No bookings here, so 40 × 250 + 3 × 250 = 10,750.
    EXPECT_EQ(shown("stockDeskValue"), "Rs. 10,750");
    EXPECT_EQ(shown("stockDeskHealth"), "1 Items Low");
}

// Reads the figures once with success before breaking the read, so there are old figures the view
// could wrongly go on showing. It then checks the failure text, the retry button and the recovery.
TEST_F(DesktopStockViewTest, AFailedReadOfTheFiguresSaysSoAndReadsAgainOnRetry)
{
    stockShop();
    screen = std::make_unique<InventoryScreen>();
    screen->resize(1366, 768);
    screen->show();
    ASSERT_TRUE(figuresRead());
    // With the products table hidden, the next read of the figures fails. The invalidation that
    // follows is what asks for that read; hiding the table alone changes nothing on screen.
    hideProductsTable(true);
    stockFiguresProvider(AppContext::current().scope()).invalidate();
    ASSERT_TRUE(figuresFailed());
    EXPECT_EQ(shown("stockDeskValue"), "Not read") << "no zero for a figure the file did not give";
    EXPECT_EQ(shown("stockDeskHealth"), "Not read");
    auto* retry = screen->findChild<QPushButton*>("stockDeskFiguresRetry");
    ASSERT_TRUE(retry);
    ASSERT_TRUE(retry->isVisible());
    // The table has to be back before the press, or the retry would meet the same failure.
    hideProductsTable(false);
    retry->click();
    ASSERT_TRUE(figuresRead());
    EXPECT_EQ(shown("stockDeskValue"), "Rs. 10,750");
    EXPECT_FALSE(retry->isVisible());
}

// The empty shop. A zero that was really read is shown as "Rs. 0", in contrast to the loading and
// failed cases, where a zero must not appear.
TEST_F(DesktopStockViewTest, WithNothingListedNothingIsChosen)
{
    open();
    DesktopInventoryMasterDetailView& v = desk();
    EXPECT_FALSE(v.selectedId());
    EXPECT_EQ(v.rightPane(), v.emptyState());
    EXPECT_EQ(shown("stockDeskPickPrompt"), "Select a stock item to view history");
    EXPECT_EQ(shown("stockDeskHealth"), "Optimal");
    EXPECT_EQ(shown("stockDeskValue"), "Rs. 0");
}

// The search has to match the stored note and also the kind of document behind a movement, which
// the note need not mention.
TEST_F(DesktopStockViewTest, TheHistorySearchLooksInNotesAndDocumentKind)
{
    const ProductModel sugar = add("Sugar 1kg", 10, 2);
    ASSERT_TRUE(book(sugar, StockDirection::stockIn, 5, QStringLiteral("Bill 77 from Metro")));
    ASSERT_TRUE(book(sugar, StockDirection::stockOut, 1, QStringLiteral("Counted after the sale"), StockReference::bulkUpdate));
    test::run(stockMovementsProvider().reload());
    open();
    DesktopInventoryMasterDetailView& v = desk();
    ASSERT_EQ(v.selectedId(), sugar.id);
    struct Case {
        const char* typed;
        QStringList notes;
    };
    // "bulk" appears in no note, so it can be found just through the bulkUpdate reference. " METRO
    // " needs trimming and a match in either case. The term that matches nothing is last, so the
    // empty text is on show for the check after the loop.
    for (const Case& c : {Case{"bulk", {"Counted after the sale"}}, Case{" METRO ", {"Bill 77 from Metro"}},
                          Case{"opening", {"Opening stock"}}, Case{"nothing like it", {}}}) {
        SCOPED_TRACE(c.typed);
        v.historySearch()->setText(QString::fromLatin1(c.typed));
        historyRead();
        QStringList notes;
        for (const StockMovement& m : v.history())
            notes << stock_desk::movementNotes(m);
        // For the opening movement the number of hits is the proof, so its wording is not
        // compared.
        if (QString::fromLatin1(c.typed) == "opening") {
            ASSERT_EQ(notes.size(), 1) << "the opening stock is found by its kind";
            continue;
        }
        EXPECT_EQ(notes, c.notes);
    }
    EXPECT_EQ(shown("stockDeskHistoryEmpty"), "No stock movements recorded yet");
}

// The app's own notes show in the reader's language, a new opening stored without words and an
// old one in English alike; a typed note shows as typed. The search finds them by either words.
TEST_F(DesktopStockViewTest, TheHistoryShowsTheAppsNotesInTheLanguage)
{
    // Adding the product writes its own opening movement, and the next booking adds a second one
    // that carries the old English words. That is why four notes are expected, the last two
    // reading the same.
    const ProductModel tea = add("Tea 250g", 10, 2);
    ASSERT_TRUE(book(tea, StockDirection::stockIn, 5, QStringLiteral("Opening stock on item creation"), StockReference::opening));
    ASSERT_TRUE(book(tea, StockDirection::stockOut, 2, QStringLiteral("Sold via Invoice INV-7"), StockReference::invoice));
    ASSERT_TRUE(book(tea, StockDirection::stockOut, 1, QStringLiteral("Two packets torn")));
    test::run(stockMovementsProvider().reload());
    // Chosen before the screen is built, so the view is in Urdu from the start.
    test::chooseLanguage(QStringLiteral("ur"));
    open();
    DesktopInventoryMasterDetailView& v = desk();
    ASSERT_EQ(v.selectedId(), tea.id);
    historyRead();
    QStringList notes;
    for (const StockMovement& m : v.history())
        notes << stock_desk::movementNotes(m);
    EXPECT_EQ(notes, (QStringList{"Two packets torn", u"بل INV-7 سے فروخت"_qs, u"آئٹم بناتے وقت ابتدائی اسٹاک"_qs,
                                  u"آئٹم بناتے وقت ابتدائی اسٹاک"_qs}));
    // The sale is looked for by its Urdu words as displayed and by the English words as stored.
    // Both must give the same single movement.
    for (const QString& typed : {u"فروخت"_qs, QStringLiteral("sold via")}) {
        SCOPED_TRACE(typed.toStdString());
        v.historySearch()->setText(typed);
        historyRead();
        ASSERT_EQ(v.history().size(), 1);
        // The stored note is still English: the translation happens when it is shown, in
        // movementNotes(), and not in the data.
        EXPECT_EQ(v.history().first().notes, "Sold via Invoice INV-7");
    }
    // Puts back English, the language the expected texts of the other tests are written in.
    test::chooseLanguage(QStringLiteral("en"));
}

// First checks that a bad quantity leaves the dialog open and the file untouched, then books a
// good one and follows it into the store, the detail pane and the history.
TEST_F(DesktopStockViewTest, TheQuickDialogBooksOnlyAQuantityAboveZero)
{
    stockShop();
    open();
    const ProductModel rice = *named("Basmati Rice");
    desk().select(rice.id);
    QPointer<QuickStockDialog> dialog = openQuick(true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), "Stock In (Buy)");
    ASSERT_TRUE(dialog->priceField());
    EXPECT_EQ(dialog->priceField()->text(), "1399.60") << "the purchase price to the paisa";
    EXPECT_EQ(dialog->reason(), StockReason::purchase);
    // Empty, zero, negative, not a number, and a decimal comma: all five get the same message.
    // "2,5" is refused rather than read as 2.5 or 25.
    for (const char* typed : {"", "0", "-3", "abc", "2,5"}) {
        SCOPED_TRACE(typed);
        dialog->quantityField()->setText(QString::fromLatin1(typed));
        dialog->confirmButton()->click();
        test::settle();
        ASSERT_TRUE(dialog && dialog->isVisible()) << "the press does nothing";
        EXPECT_EQ(dialog->quantityField()->error(), "Enter a quantity above 0");
    }
    // Checked once after the loop, so a booking slipped in by any of the five presses would show
    // here.
    EXPECT_TRUE(bookedFor(rice.id).isEmpty());

    // The spaces around the number are dropped, so this books 2.5.
    dialog->quantityField()->setText(" 2.5 ");
    dialog->confirmButton()->click();
    // Closing may hide the dialog or delete it; the QPointer turns null in the second case, so
    // either counts as closed.
    ASSERT_TRUE(test::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    test::settle();
    const QList<StockMovement> booked = bookedFor(rice.id);
    ASSERT_EQ(booked.size(), 1);
    EXPECT_EQ(booked[0].direction, StockDirection::stockIn);
    EXPECT_DOUBLE_EQ(booked[0].quantity, 2.5);
    EXPECT_EQ(booked[0].reason, StockReason::purchase);
    // The notes field was left empty, so the note is made from the chosen reason.
    EXPECT_EQ(booked[0].notes, "Reason: purchase");
    EXPECT_EQ(booked[0].referenceType, StockReference::manual);
    EXPECT_EQ(booked[0].unitCost, Money::fromDouble(1399.6)) << "the prefilled cost as it stood";
    // 40 + 2.5 = 42.5. The view writes the same stock with two decimals because it is not whole.
    EXPECT_DOUBLE_EQ(productsProvider().productById(rice.id)->stockQuantity, 42.5);
    EXPECT_EQ(shown("stockDeskStock"), "42.50 Items") << "the view shows the booked stock";
    historyRead();
    // The opening stock and this one booking; the refused presses left no rows.
    EXPECT_EQ(desk().history().size(), 2);
}

// The outgoing side of the dialog: no price field, other reasons, and a unit cost taken from the
// product's purchase price of 1399.6 instead of its selling price of 250.
TEST_F(DesktopStockViewTest, AStockOutIsWorthWhatTheProductCost)
{
    stockShop();
    open();
    const ProductModel rice = *named("Basmati Rice");
    desk().select(rice.id);
    QPointer<QuickStockDialog> dialog = openQuick(false);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), "Stock Out / Adjust");
    EXPECT_FALSE(dialog->priceField()) << "stock going out is valued at its cost: no price to type";
    EXPECT_FALSE(dialog->findChild<QWidget*>("quickStockPrice"));
    EXPECT_EQ(dialog->reason(), StockReason::damage);
    QStringList chips;
    for (KitButton* c : dialog->reasonChips())
        chips << c->text();
    EXPECT_EQ(chips, QStringList({"Damage", "Expired", "Theft", "Wastage", "Audit -"}));
    // Index 2 is "Theft" in the order just checked. Picking something other than the preset
    // "Damage" proves that the press reaches the booking.
    dialog->reasonChips()[2]->click();
    dialog->quantityField()->setText("3");
    dialog->notesField()->setText("  Missing after Eid  ");
    dialog->confirmButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    const QList<StockMovement> booked = bookedFor(rice.id);
    ASSERT_EQ(booked.size(), 1);
    EXPECT_EQ(booked[0].direction, StockDirection::stockOut);
    EXPECT_EQ(booked[0].reason, StockReason::theft);
    // The typed note is trimmed, and it takes the place of the "Reason: ..." text that an empty
    // field would give.
    EXPECT_EQ(booked[0].notes, "Missing after Eid");
    EXPECT_EQ(booked[0].unitCost, Money::fromDouble(1399.6)) << "stock going out is valued at its cost, not its selling price";
    // 40 - 3 = 37.
    EXPECT_DOUBLE_EQ(productsProvider().productById(rice.id)->stockQuantity, 37);
}

// The rows are read from the file again after every write the store publishes: a sale's stock, a
// deleted product.
TEST_F(DesktopStockViewTest, TheListFollowsASaleAndADeleteFromTheFile)
{
    stockShop();
    open();
    DesktopInventoryMasterDetailView& v = desk();
    const ProductModel chana = *named("Kala Chana");
    v.select(chana.id);
    // Both models are fetched once and used to the end, so the test also relies on the view
    // refilling them instead of replacing them on a write or a new choice.
    const QAbstractItemModel* rows = v.productList()->model();
    const QAbstractItemModel* history = v.historyList()->model();

    ASSERT_TRUE(book(chana, StockDirection::stockOut, 1, QStringLiteral("Sold at the counter")));
    listRead();
    // 3 - 1 = 2. The row keeps its place, as the order is by name and not by stock.
    EXPECT_EQ(rows->index(1, 0).data().toString(), "Kala Chana\nSell: Rs. 250\n2 Items\nLow Stock");
    EXPECT_EQ(shown("stockDeskStock"), "2 Items");
    historyRead();
    ASSERT_EQ(history->rowCount(), 2) << "the opening stock and the sale, read again with the booking";
    EXPECT_EQ(history->index(0, 0).data(StockHistoryModel::NotesRole).toString(), "Sold at the counter");

    // The chosen product deleted: the list no longer holds it and the right pane no longer shows it.
    ASSERT_TRUE(test::run(productsProvider().deleteProduct(chana.id)));
    listRead();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->index(0, 0).data(StockDeskListModel::NameRole).toString(), "Basmati Rice");
    EXPECT_EQ(rows->index(1, 0).data(StockDeskListModel::NameRole).toString(), "Mobile repair");
    EXPECT_NE(v.rightPane(), v.detailPane()) << "the chosen product is no longer listed";

    // Another product chosen: its own history is read, none of the last one's shows meanwhile.
    v.select(named("Basmati Rice")->id);
    // Checked straight after select() with no wait in between: the old rows must be cleared by the
    // choice itself, before the new history has been read.
    EXPECT_EQ(history->rowCount(), 0);
    historyRead();
    ASSERT_EQ(history->rowCount(), 1);
    EXPECT_EQ(history->index(0, 0).data(StockHistoryModel::IsInRole).toBool(), true) << "Basmati Rice's opening stock";
}

TEST_F(DesktopStockViewTest, TheQuickDialogsPriceNamesTheChosenCurrency)
{
    stockShop();
    test::run(currencyProvider().setCurrency(CurrencyInfo::fromCode("USD")));
    open();
    QPointer<QuickStockDialog> dialog = openQuick(true);
    ASSERT_TRUE(dialog);
    const QString symbol = currencyProvider().state().symbol();
    // Guards the next check: if the currency had not changed, a label naming the old symbol would
    // pass.
    ASSERT_NE(symbol, "Rs.");
    // The symbol is wrapped in direction marks inside the label, so they are stripped before the
    // comparison.
    EXPECT_EQ(plain(dialog->priceField()->findChild<QLabel*>()->text()), "Unit Cost (" + symbol + ")");
    dialog->reject();
    test::settle();
    // Back to rupees, which the expected prices of the other tests are written in.
    test::run(currencyProvider().setCurrency(CurrencyInfo::fromCode("PKR")));
}

// Two rules of confirm(): a refused booking keeps the dialog, its input and its button ready for
// another try, and while one booking is on its way further presses are ignored.
TEST_F(DesktopStockViewTest, ARefusedBookingKeepsTheDialogAndADoubleTapBooksOnce)
{
    const ProductModel oil = add("Cooking Oil 5L", 5, 1);
    open();
    // The session changes after the screen is open. The dialog still opens for a viewer; it is the
    // booking itself that is refused.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    QPointer<QuickStockDialog> dialog = openQuick(true);
    ASSERT_TRUE(dialog);
    dialog->quantityField()->setText("3");
    dialog->notesField()->setText("Bill 9");
    dialog->confirmButton()->click();
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Stock not saved. Please try again.") << "never silent about a booking that did not happen";
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the input is kept for another try";
    EXPECT_EQ(dialog->quantityField()->text(), "3");
    EXPECT_EQ(dialog->notesField()->text(), "Bill 9");
    // The guard against repeated presses has to be lifted after a failure, or the retry below
    // could not book.
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    EXPECT_TRUE(bookedFor(oil.id).isEmpty());

    // The same dialog goes on with its kept input, now under a role that may book.
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}, {"is_active", true}});
    // Two presses in one turn of the event loop, and a third through Enter, before any answer.
    startDetached(dialog->confirm());
    startDetached(dialog->confirm());
    dialog->confirmButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    test::settle();
    EXPECT_EQ(bookedFor(oil.id).size(), 1);
    // 5 + 3 = 8. Had each of the three presses booked, the stock would be 14.
    EXPECT_DOUBLE_EQ(productsProvider().productById(oil.id)->stockQuantity, 8);
}

// Types the code into the scanner sheet's field as a USB scanner would, and sends it.
void scanIn(const QString& code)
{
    test::settle();
    QDialog* sheet = nullptr;
    // Searches the whole application rather than the screen's children, and skips hidden sheets,
    // so one left over from an earlier scan is not picked.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == QLatin1String("barcodeScannerSheet"))
            sheet = d;
    ASSERT_TRUE(sheet) << "the scan button opens the scanner sheet";
    auto* field = sheet->findChild<QLineEdit*>("scannerManualField");
    ASSERT_TRUE(field);
    if (code.isEmpty()) {
        sheet->reject();
    } else {
        field->setText(code);
        QTest::keyClick(field, Qt::Key_Return);
    }
    test::settle();
}

TEST_F(DesktopStockViewTest, AScannedCodeSearchesAndChoosesItsProduct)
{
    stockShop();
    open();
    DesktopInventoryMasterDetailView& v = desk();
    // Fixes that another product is chosen before the scan, so the later change of choice can be
    // credited to the scanned code.
    ASSERT_EQ(v.selectedId(), named("Basmati Rice")->id);
    // The barcode shares its first seven digits with Kala Chana's 8964000111, so the full code is
    // needed to leave a single row. The product is added after open(), so the list has to pick it
    // up too.
    const ProductModel rice = add("Sella Rice", 9, 2, [](ProductModel& p) { p.barcode = QStringLiteral("8964000222"); });
    test::settle();
    v.scanButton()->click();
    // The spaces stand for stray input around the code; the search field must get it without them.
    scanIn(QStringLiteral(" 8964000222 "));
    EXPECT_EQ(v.listSearch()->text(), "8964000222");
    EXPECT_EQ(listedNames(), QStringList({"Sella Rice"}));
    EXPECT_EQ(v.selectedId(), rice.id) << "the scanned product is chosen";

    // A code no product answers to only filters; a dismissed sheet changes nothing.
    v.scanButton()->click();
    scanIn(QStringLiteral("0000"));
    EXPECT_TRUE(listedNames().isEmpty());
    EXPECT_EQ(v.selectedId(), rice.id);
    v.scanButton()->click();
    scanIn(QString());
    // The "0000" of the scan before is still there, so dismissing the sheet neither cleared nor
    // rewrote the search.
    EXPECT_EQ(v.listSearch()->text(), "0000");
}

TEST_F(DesktopStockViewTest, TheReportIsNamedAfterTheBusiness)
{
    add("Kala Chana", 3, 5);
    open();
    struct Case {
        const char* business;
        const char* whole;
        const char* daily;
    };
    // Spaces and the characters of "/../" each become one underscore, which gives the four in
    // "Ali____Store". A business name can therefore not add folders to the file's path.
    for (const Case& c : {Case{"City Mart", "City_Mart_AllStockReport.pdf", "City_Mart_DailyStockReport.pdf"},
                          Case{"My Business", "My_Business_AllStockReport.pdf", "My_Business_DailyStockReport.pdf"},
                          Case{"Ali/../Store", "Ali____Store_AllStockReport.pdf", "Ali____Store_DailyStockReport.pdf"}}) {
        SCOPED_TRACE(c.business);
        // Built directly, with no rows and never shown, because the file name depends on the
        // business name and the kind of report alone. fileName(true) names the daily report,
        // fileName(false) the whole one.
        StockReportOptionsSheet sheet({}, QString::fromLatin1(c.business), "Rs.", nullptr, StockReportWording::desk());
        EXPECT_EQ(sheet.fileName(false), c.whole);
        EXPECT_EQ(sheet.fileName(true), c.daily);
    }
    // The second half goes through the desk's own shortcut, to prove that the sheet it opens gets
    // the desk's wording and the fallback business name.
    desk().shortcutChips()[0]->click();
    test::settle();
    auto* sheet = screen->window()->findChild<StockReportOptionsSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->wholeReport()->text(), "Whole Stock Book Report");
    EXPECT_EQ(sheet->periodReport()->text(), "Date Range Stock Report");
    EXPECT_EQ(sheet->fileName(false), "My_Business_AllStockReport.pdf") << "no business is active here";
    sheet->reject();
    test::settle();
}

TEST_F(DesktopStockViewTest, ResizingSwitchesBetweenTheDeskAndTheNarrowBook)
{
    stockShop();
    InventoryScreen& s = open(1366, 768);
    ASSERT_TRUE(s.showsDesktopView());
    EXPECT_TRUE(s.desktopView()->isVisible());
    EXPECT_FALSE(s.narrowLayout()->isVisible());
    const QString chosen = *s.desktopView()->selectedId();
    // One pixel under the 850 at which the picture test still expects the desk, so the two tests
    // together pin the switch from both sides.
    s.resize(849, 768);
    test::settle();
    EXPECT_FALSE(s.showsDesktopView());
    EXPECT_TRUE(s.narrowLayout()->isVisible());
    EXPECT_TRUE(s.tabs()->isVisible()) << "the narrow stock book with its tabs";
    s.resize(1366, 768);
    test::settle();
    ASSERT_TRUE(s.showsDesktopView());
    // The choice survives because the screen keeps the view object while the narrow layout is
    // shown, instead of building it again.
    EXPECT_EQ(s.desktopView()->selectedId(), chosen) << "the view is kept while the window narrows";
}

// Renders the desk in both languages and then the quick stock in dialog. The shop is filled once
// up front; each look gets a new screen from build, so no choice or search carries over from one
// picture to the next.
TEST_F(DesktopStockViewTest, PicturesShowTheDeskWholeInEnglishAndUrdu)
{
    stockShop();
    const ProductModel chana = *named("Kala Chana");
    ASSERT_TRUE(book(chana, StockDirection::stockIn, 4, QStringLiteral("Bill 12")));
    ASSERT_TRUE(book(chana, StockDirection::stockOut, 2, QString()));
    test::run(stockMovementsProvider().reload());
    const auto build = [] { return new InventoryScreen; };
    // Brings the new screen to the state to be pictured and checks it there. The cast holds
    // because build makes nothing but InventoryScreen. The product is captured by value, and just
    // its id is used.
    const auto check = [chana](QWidget& w) -> QWidget* {
        auto& s = static_cast<InventoryScreen&>(w);
        test::settle();
        EXPECT_TRUE(s.showsDesktopView());
        DesktopInventoryMasterDetailView* v = s.desktopView();
        // The first product is chosen once its page of the list is read on the worker.
        EXPECT_TRUE(test::waitUntil([&] { return v && v->detailPane()->isVisible(); })) << "the first product's pane";
        if (v) {
            // Chosen after the automatic choice has settled, so that cannot replace it later. Kala
            // Chana has a line for each attribute, a wholesale price and three movements, which
            // fills the pane.
            v->select(chana.id);
            EXPECT_TRUE(pageRead(v->historyPage()));
            EXPECT_EQ(v->productList()->model()->rowCount(), 3);
            EXPECT_EQ(v->historyList()->model()->rowCount(), 3);
            EXPECT_TRUE(v->findChild<QLabel*>("stockDeskAttributes")->isVisible());
            EXPECT_TRUE(v->findChild<QLabel*>("stockDeskPrices")->text().contains("Rs. 230"));
        }
        return nullptr;
    };
    // 850 is the narrowest width at which the desk is still expected, so it is where the panes
    // have the least room.
    const Look wide[] = {{"en_desktop", false, false, 1366, 768}, {"en_frame_edge", false, false, 850, 768}};
    renderLooks(QStringLiteral("stock_desk"), build, check, wide);
    // Set before the screens of the next two calls are built. The same check runs again for Urdu,
    // so "Rs. 230" has to stand unbroken in the Urdu price line as well.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("stock_desk"), build, check, urdu);
    renderLooks(
        QStringLiteral("stock_desk_quick_in"), build,
        [](QWidget& w) -> QWidget* {
            auto& s = static_cast<InventoryScreen&>(w);
            test::settle();
            // Started detached for the same reason as in openQuick(): the dialog has to stay open
            // while it is checked and pictured.
            startDetached(s.desktopView()->showQuickStockDialog(true));
            test::settle();
            auto* dialog = w.window()->findChild<QuickStockDialog*>();
            EXPECT_TRUE(dialog);
            if (dialog) {
                EXPECT_EQ(dialog->titleLabel()->text(), "اسٹاک آمد (خرید)");
            }
            return dialog;
        },
        urdu);
}

} // namespace
} // namespace tv
