// The quick stock entry as the owner uses it: typing figures into the cards and saving them
// (a changed stock booked as one movement of the difference, a price alone as none), a count
// typed before a sale never undoing the sale, the save count of cards the filter hides, a
// catalogue far larger than the screen without a card per product, the CSV import with its
// progress and its summary, the way in from the stock book, and its pictures.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/screens/quick_stock_entry_screen.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/products/widgets/quick_stock_card.h"
#include "features/products/widgets/quick_stock_card_list.h"
#include "l10n/locale_notifier.h"
#include "support/render_png.h"
#include "ui/features/chosen_language.h"
#include "ui/features/products/products_screen_fixture.h"
#include "ui/features/screen_test.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// The helpers share the inherited `screen`, so open() has to run before card(), rowProduct(),
// type(), settled() or save(), which all dereference it. Products are named by their id and looked
// up again on each use: card() turns the id into a row, scrolls there, waits for the read and then
// asks for the widget. A test therefore need not know where the filter or the scrolling has left a
// product.
class QuickStockEntryTest : public test::ProductsScreenTest<QuickStockEntryScreen> {
protected:
    // Hides the fixture's add() of the same name, so tests here get a default threshold of 5. It
    // returns the front of the store's list instead of searching by name, which relies on the
    // store putting a new product first; a changed order would hand back some other product.
    static ProductModel add(const char* name, double stock, double threshold = 5)
    {
        ProductModel draft = draftOf(name, stock);
        draft.lowStockThreshold = threshold;
        // InUrduEveryTextIsUrdu strips this same word from the texts on screen before it looks for
        // leftover English, so the two have to be changed together.
        draft.brandName = QStringLiteral("Zelvar");
        EXPECT_TRUE(test::run(productsProvider().addProduct(draft)));
        return productsProvider().state().list().first();
    }
    QuickStockEntryScreen& open(int width = 1366, int height = 768)
    {
        // The assignment destroys the screen of an earlier open(), so a reference or card pointer
        // obtained from that one dangles from here on. Tests that open in a loop take a new
        // reference each round. Products already in the store or the file stay.
        screen = std::make_unique<QuickStockEntryScreen>();
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(test::waitUntil([this] { return !screen->isReading(); })) << "the products were never read";
        test::settle();
        return *screen;
    }
    // The filter's answer and the stretch in sight are read on the worker.
    void settled() const
    {
        // A new filter text or scroll position is answered later, so reading the rows straight
        // after the change could still see the old ones.
        EXPECT_TRUE(test::waitUntil([this] { return !screen->isReading(); })) << "the products were never read";
        test::settle();
    }
    // Gives null for a product the current filter leaves out. The pointer is for use at once:
    // cards exist for about a screenful of rows, so scrolling to another product may take this one
    // away or give it another product.
    QuickStockCard* card(const ProductModel& p) const
    {
        const int row = screen->rowOf(p.id);
        if (row < 0)
            return nullptr;
        // Scrolling comes before cardFor() because a row out of sight need not have a card, nor
        // its product a place in the stretch that has been read.
        screen->cards()->scrollToRow(row);
        settled();
        return screen->cards()->cardFor(p.id);
    }
    // The product of a row, once its stretch is read.
    ProductModel rowProduct(int row) const
    {
        screen->cards()->scrollToRow(row);
        // Both conditions are needed: the screen may be idle before it has started on the new
        // position, and productAt() gives null for a row whose stretch is not held.
        EXPECT_TRUE(test::waitUntil([&] { return !screen->isReading() && screen->cards()->productAt(row); })) << "row " << row;
        const ProductModel* p = screen->cards()->productAt(row);
        // Returned as a copy, so it stays valid when later scrolling replaces the stretch. After a
        // failed wait the caller gets an empty product; the expectation above has already marked
        // the test as failed.
        return p ? *p : ProductModel{};
    }
    // Goes from row to product and back to the row by id, so the row is scrolled to twice; the
    // second time it is already in place.
    QuickStockCard* cardAt(int row) const { return card(rowProduct(row)); }
    // Typed as the owner types: the old text selected and replaced.
    void type(const ProductModel& p, DraftField field, const QString& text)
    {
        QuickStockCard* c = card(p);
        // An ASSERT in a helper leaves the helper alone, not the test that called it, so after a
        // missing card the test runs on without its text typed.
        ASSERT_TRUE(c) << p.name.toStdString();
        QLineEdit* edit = c->field(field);
        edit->setFocus();
        edit->selectAll();
        // Sending an empty string would press no key and leave the selected old text standing, so
        // clearing a field takes a Backspace.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    void save()
    {
        // The wait below ends at the first text it finds. Without this clearing, the message of an
        // earlier save would end it at once and the test would check stale words.
        SnackBar::clearLast();
        screen->saveButton()->click();
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    }
};

// All four products start at stock 12, selling price 250 and cost 200, and one save covers them
// together. Two cases change the stock, one a price, and one holds letters where a number belongs,
// so a movement booked for the wrong product shows up in the checks per case.
TEST_F(QuickStockEntryTest, SavingBooksEachChangedStockAsOneMovementOfTheDifference)
{
    // An empty `booked` means that no movement may exist. `quantity` is the size of the difference
    // without a sign, since the direction is carried by `booked`.
    struct Case {
        const char* name;
        double stock;
        DraftField field;
        const char* typed;
        std::optional<StockDirection> booked;
        double quantity;
        double stockAfter;
    };
    // Sugar typed as 10 over 12 gives a stockOut of 2, and Rice typed as 15 over 12 a stockIn of
    // 3. The movement holds the difference, not the typed count.
    const Case cases[] = {
        {"Sugar", 12, DraftField::stock, "10", StockDirection::stockOut, 2, 10},
        {"Rice", 12, DraftField::stock, "15", StockDirection::stockIn, 3, 15},
        {"Tea", 12, DraftField::retail, "300", std::nullopt, 0, 12},
        {"Salt", 12, DraftField::cost, "abc", std::nullopt, 0, 12},
    };
    // Holds the products as they were before the save, for their ids; the results are fetched
    // again from the store.
    QHash<QString, ProductModel> made;
    for (const Case& c : cases)
        made.insert(QString::fromLatin1(c.name), add(c.name, c.stock));
    QuickStockEntryScreen& s = open();
    EXPECT_EQ(s.saveButton()->text(), "Save All");
    for (const Case& c : cases)
        type(made[QString::fromLatin1(c.name)], c.field, QString::fromLatin1(c.typed));
    // Counts cards that differ from what is stored, whether or not the text is a valid number, so
    // Salt with "abc" is one of the four.
    EXPECT_EQ(s.saveButton()->text(), "Save (4)");
    EXPECT_TRUE(card(made["Sugar"])->isChanged()) << "a changed card is marked";
    save();
    // Salt is in the count of 4 although its cost was refused; the second sentence is what tells
    // the owner that the old value still stands.
    EXPECT_EQ(SnackBar::lastText(), "Saved 4 items. Not a number, old value kept: Salt (Cost)");
    EXPECT_EQ(s.saveButton()->text(), "Save All");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProductModel& p = made[QString::fromLatin1(c.name)];
        EXPECT_EQ(productsProvider().productById(p.id)->stockQuantity, c.stockAfter);
        // bookedFor() leaves out the opening movement that came with the starting stock, so an
        // empty list here means that the save itself booked nothing.
        const QList<StockMovement> booked = bookedFor(p.id);
        if (!c.booked) {
            EXPECT_TRUE(booked.isEmpty()) << "no stock change, no movement";
            continue;
        }
        ASSERT_EQ(booked.size(), 1);
        EXPECT_EQ(booked[0].direction, *c.booked);
        EXPECT_EQ(booked[0].quantity, c.quantity);
        EXPECT_EQ(booked[0].referenceType, StockReference::bulkUpdate);
        EXPECT_EQ(booked[0].previousStock, c.stock);
        EXPECT_EQ(booked[0].newStock, c.stockAfter);
    }
    EXPECT_EQ(productsProvider().productById(made["Tea"].id)->sellingPrice, Money::fromRupees(300));
    EXPECT_EQ(productsProvider().productById(made["Salt"].id)->purchasePrice, Money::fromRupees(200)) << "letters keep the old cost";
    EXPECT_FALSE(card(made["Sugar"])->isChanged());
    // The unreadable text goes with its draft, so the field falls back to the stored 200 that
    // draftOf() set.
    EXPECT_EQ(card(made["Salt"])->field(DraftField::cost)->text(), "200") << "the card shows what is stored";
}

// Another counter's products, in the file only: their cards show and a typed count is booked,
// while the store's list stays unread.
TEST_F(QuickStockEntryTest, ProductsOnlyTheFileHoldsHaveCardsAndTheirCountsAreBooked)
{
    // fileOnly() is used in place of add(), which goes through the store and its list and would
    // spoil the last check of this test.
    fileOnly("x-ghee", "Ghee", {{"stock_quantity", 8}, {"is_active", 1}, {"selling_price", 500}, {"purchase_price", 450}});
    fileOnly("x-salt", "Salt", {{"stock_quantity", 2}, {"is_active", 1}});
    QuickStockEntryScreen& s = open();
    QStringList names;
    for (const ProductModel& p : s.listed())
        names << p.name;
    // The file rows come sorted by name, and the tests that take the first row as Ghee depend on
    // that.
    EXPECT_EQ(names, (QStringList{"Ghee", "Salt"}));
    const ProductModel ghee = s.listed().first();
    type(ghee, DraftField::stock, "11");
    save();
    EXPECT_EQ(SnackBar::lastText(), "Saved 1 items.");
    const QList<StockMovement> booked = bookedFor(ghee.id);
    ASSERT_EQ(booked.size(), 1);
    EXPECT_EQ(booked[0].direction, StockDirection::stockIn);
    EXPECT_EQ(booked[0].previousStock, 8);
    EXPECT_EQ(booked[0].newStock, 11);
    // Waits for the figure itself, because an idle screen may still hold the old 8. isReading() is
    // asked first so that the rows are not looked at in the middle of a read.
    ASSERT_TRUE(test::waitUntil([&] { return !s.isReading() && card(s.listed().first()) && s.listed().first().stockQuantity == 11; }))
        << "the card reads the new stock";
    EXPECT_FALSE(productsProvider().listAsked()) << "the store's list was asked for";
}

// The usual case of a large shop: the store's list is never read, so the save works on the
// products it read by id. Once saved they are done (the button counts none, a second save writes
// nothing) and what the store tells of them is what was written.
TEST_F(QuickStockEntryTest, ASaveOfProductsTheListDoesNotHoldIsDoneOnce)
{
    fileOnly("x-ghee", "Ghee", {{"stock_quantity", 8}, {"is_active", 1}, {"selling_price", 500}, {"purchase_price", 450}});
    fileOnly("x-salt", "Salt", {{"stock_quantity", 2}, {"is_active", 1}, {"selling_price", 50}});
    QuickStockEntryScreen& s = open();
    // Rows follow the names, so Ghee is row 0 and Salt row 1.
    const ProductModel ghee = rowProduct(0);
    const ProductModel salt = rowProduct(1);
    type(ghee, DraftField::stock, "11");
    type(salt, DraftField::retail, "60");
    EXPECT_EQ(s.saveButton()->text(), "Save (2)");
    // Keyed by id, so if a product is told more than once the last copy is the one checked.
    QHash<QString, ProductModel> told;
    const QMetaObject::Connection telling =
        QObject::connect(&productsProvider(), &ProductNotifier::productChanged, [&told](const ProductModel& p) { told.insert(p.id, p); });
    // The slot writes into the local `told` by reference while the notifier outlives the test.
    // Locals are destroyed in reverse order, so this guard disconnects before `told` is gone, also
    // when an ASSERT leaves the test early.
    const auto untell = qScopeGuard([&telling] { QObject::disconnect(telling); });
    save();
    EXPECT_EQ(SnackBar::lastText(), "Saved 2 items.");
    EXPECT_EQ(s.saveButton()->text(), "Save All") << "the saved drafts are done";
    ASSERT_TRUE(told.contains(ghee.id) && told.contains(salt.id));
    EXPECT_EQ(told[ghee.id].stockQuantity, 11) << "the copy told is the one written";
    EXPECT_EQ(told[salt.id].sellingPrice, Money::fromRupees(60));
    // Found by id although the list was never asked for: after the save the store can answer for
    // these products with the values just written.
    EXPECT_EQ(productsProvider().productById(ghee.id)->stockQuantity, 11);
    EXPECT_EQ(productsProvider().productById(salt.id)->sellingPrice, Money::fromRupees(60));

    save();
    EXPECT_EQ(SnackBar::lastText(), "No changes to save yet.") << "nothing is written twice";
    // A draft left over from the first save would have booked the count a second time, which would
    // give 2 here.
    EXPECT_EQ(bookedFor(ghee.id).size(), 1) << "one movement for the count";
    EXPECT_FALSE(productsProvider().listAsked()) << "the store's list was asked for";
}

// Drafts of products deleted meanwhile are dropped: the rest is saved, or there is nothing to
// save; a read of the file that failed keeps every draft to save again.
TEST_F(QuickStockEntryTest, DraftsOfDeletedProductsAreDroppedAndAFailedReadKeepsThem)
{
    // `deleted` is how many of the two typed products go before the save, counted from the front
    // of the list.
    struct Case {
        const char* name;
        int deleted;
        const char* said;
    };
    const Case cases[] = {
        {"one of two deleted", 1, "Saved 1 items."},
        {"both deleted", 2, "No changes to save yet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Products of the first round remain in the file, so the number keeps ids and names apart:
        // round one writes "Ghee 1" and "Salt 1", round two "Ghee 2" and "Salt 2". The suffix also
        // picks out this round's rows below.
        const QByteArray tag = QByteArray::number(c.deleted);
        fileOnly("x-ghee-" + tag, "Ghee " + tag, {{"stock_quantity", 8}, {"is_active", 1}});
        fileOnly("x-salt-" + tag, "Salt " + tag, {{"stock_quantity", 2}, {"is_active", 1}});
        QuickStockEntryScreen& s = open();
        QList<ProductModel> typed;
        for (const ProductModel& p : s.listed())
            if (p.name.endsWith(QString::fromLatin1(tag))) {
                // 5 differs from both starting stocks, 8 and 2, so each of the two products gets a
                // real draft.
                type(p, DraftField::stock, "5");
                typed << p;
            }
        ASSERT_EQ(typed.size(), 2);
        // Deleting comes after typing, since the case under test is a draft whose product vanishes
        // while the screen is open.
        for (int i = 0; i < c.deleted; ++i)
            ASSERT_TRUE(test::run(productsProvider().deleteProduct(typed[i].id)));
        save();
        EXPECT_EQ(SnackBar::lastText(), c.said);
        EXPECT_EQ(s.saveButton()->text(), "Save All") << "no draft is left";
        // The second save shows that the drafts of deleted products were dropped for good and not
        // merely passed over once.
        save();
        EXPECT_EQ(SnackBar::lastText(), "No changes to save yet.");
    }

    fileOnly("x-rice", "Rice", {{"stock_quantity", 8}, {"is_active", 1}});
    QuickStockEntryScreen& s = open();
    std::optional<ProductModel> rice;
    for (const ProductModel& p : s.listed())
        if (p.name == "Rice")
            rice = p;
    ASSERT_TRUE(rice);
    type(*rice, DraftField::stock, "5");
    // Hidden only once the figure is typed, because finding and filling the card needs the file to
    // be readable.
    hideProductsTable(true);
    save();
    // Put back before the checks, so that the retry below can read the product again. An ASSERT
    // failing inside save() still returns to this line.
    hideProductsTable(false);
    EXPECT_EQ(SnackBar::lastText(), "The changed items could not be read on this PC; press Save to try again.");
    EXPECT_EQ(s.saveButton()->text(), "Save (1)") << "the draft is kept to save again";
    save();
    EXPECT_EQ(SnackBar::lastText(), "Saved 1 items.");
}

// The count of 20 was typed while the stock was 12. The sale of 3 leaves 9, so at the save the
// typed count no longer rests on the stored figure and is set aside; booking it would turn 9 into
// 20 and lose the sale. The price typed into the same card does not depend on the stock and is
// written.
TEST_F(QuickStockEntryTest, ACountTypedBeforeASaleIsNotWrittenOverIt)
{
    const ProductModel ghee = add("Desi Ghee", 12);
    QuickStockEntryScreen& s = open();
    type(ghee, DraftField::stock, "20");
    type(ghee, DraftField::retail, "900");
    // A sale at the counter while the card is open.
    StockMovementRequest sale;
    sale.productId = ghee.id;
    sale.quantity = 3;
    sale.reason = StockReason::sale;
    // Goes straight to the store, past the screen, as a sale made elsewhere would.
    ASSERT_TRUE(test::run(productsProvider().addStockMovement(sale)));
    test::settle();
    EXPECT_EQ(card(ghee)->field(DraftField::stock)->text(), "20") << "what was typed stays until the save";
    save();
    EXPECT_EQ(SnackBar::lastText(), "Saved 1 items. Stock not changed for Desi Ghee (9): it moved after you typed it (a sale or another count). "
                                    "The card shows the new figure.");
    // A warning and not a success, because one of the two typed values was not written.
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
    const ProductModel stored = *productsProvider().productById(ghee.id);
    EXPECT_EQ(stored.stockQuantity, 9) << "the sale stays";
    EXPECT_EQ(stored.sellingPrice, Money::fromRupees(900)) << "the price is still saved";
    // One movement is the sale; a second would mean that the stale count had been booked as well.
    EXPECT_EQ(bookedFor(ghee.id).size(), 1) << "only the sale";
    EXPECT_EQ(card(ghee)->field(DraftField::stock)->text(), "9");
    EXPECT_EQ(s.saveButton()->text(), "Save All");
}

TEST_F(QuickStockEntryTest, HiddenChangedCardsAreCountedAndSaved)
{
    const ProductModel soap = add("Soap", 3, 5);
    const ProductModel rice = add("Rice", 40, 5);
    QuickStockEntryScreen& s = open();
    // Typed before the search so that the draft's card is hidden while the button is counting.
    type(soap, DraftField::rack, "B2");
    // The spaces and capitals are deliberate: the search has to find "Rice" in spite of both.
    s.search()->setText(" RIC ");
    settled();
    ASSERT_EQ(s.listed().size(), 1);
    EXPECT_EQ(s.listed()[0].name, "Rice");
    EXPECT_EQ(s.saveButton()->text(), "Save (1)") << "the hidden card counts";
    s.search()->clear();
    // With a threshold of 5, Soap at 3 counts as low and Rice at 40 does not, so the chip swaps
    // which of the two is listed.
    s.lowStockChip()->click();
    settled();
    ASSERT_EQ(s.listed().size(), 1);
    EXPECT_EQ(s.listed()[0].name, "Soap");
    // A second field on the product that already has a rack draft. The save below still says 1
    // item, since it counts products and not fields.
    type(soap, DraftField::stock, "4");
    s.lowStockChip()->click();
    // Matches no product, so the save has to work from the drafts alone. card() would give null at
    // this point.
    s.search()->setText("zzz");
    settled();
    EXPECT_TRUE(s.listed().isEmpty());
    EXPECT_TRUE(s.findChild<QLabel*>("quickStockEmpty")->isVisible());
    EXPECT_EQ(s.findChild<QLabel*>("quickStockEmpty")->text(), "No items found.");
    save();
    EXPECT_EQ(SnackBar::lastText(), "Saved 1 items.");
    EXPECT_EQ(productsProvider().productById(soap.id)->rackLocation, "B2");
    EXPECT_EQ(productsProvider().productById(soap.id)->stockQuantity, 4);
    EXPECT_EQ(productsProvider().productById(rice.id)->stockQuantity, 40);
}

TEST_F(QuickStockEntryTest, NothingToSaveOrNothingAllowedIsSaid)
{
    const ProductModel soap = add("Soap", 3);
    QuickStockEntryScreen& s = open();
    save();
    EXPECT_EQ(SnackBar::lastText(), "No changes to save yet.");
    type(soap, DraftField::stock, "7");
    // The permission is taken away after typing, so there is a draft to lose. A refused save must
    // leave the draft, the button's count and the stored 3 as they are.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    save();
    EXPECT_EQ(SnackBar::lastText(), "Nothing saved: this device does not have Edit permission.") << "never a success for a save that did not happen";
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(s.saveButton()->text(), "Save (1)") << "the change is kept to save again";
    EXPECT_EQ(card(soap)->field(DraftField::stock)->text(), "7");
    EXPECT_EQ(productsProvider().productById(soap.id)->stockQuantity, 3);
}

TEST_F(QuickStockEntryTest, ALargeCatalogueHasCardsOnlyForWhatIsInSight)
{
    QList<ProductModel> many;
    for (int i = 0; i < 3000; ++i) {
        ProductModel p = ProductNotifier::draft();
        // Padded to four digits so that order by name equals order by number: "Item 0002" comes
        // before "Item 0010", and row 2999 is "Item 2999".
        p.name = QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0'));
        p.sellingPrice = Money::fromRupees(10);
        p.stockQuantity = 1;
        many << p;
    }
    // One import in place of 3000 single saves; the count also proves that none was skipped before
    // the rows are relied on.
    ASSERT_EQ(test::run(productsProvider().importProducts(many, {})).added, 3000);
    QuickStockEntryScreen& s = open(400, 800);
    EXPECT_EQ(s.listedCount(), 3000);
    EXPECT_LE(s.listed().size(), StockBookPageNotifier::kStretch) << "a stretch around the cards in sight is held, not every product";
    EXPECT_LT(s.cards()->cardCount(), 30) << "a screenful of cards, not one per product";
    const ProductModel last = rowProduct(2999);
    EXPECT_EQ(last.name, "Item 2999");
    // The draft is made at the far end of the list, then its card is scrolled out of sight by
    // going to row 0.
    type(last, DraftField::stock, "5");
    EXPECT_LT(s.cards()->cardCount(), 30);
    const ProductModel first = rowProduct(0);
    QuickStockCard* firstCard = card(first);
    ASSERT_TRUE(firstCard);
    EXPECT_EQ(firstCard->nameLabel()->text(), first.name);
    // The first row must show its own stock of 1, unmarked. A 5 here would mean that the draft of
    // the last row had leaked into another product's card.
    EXPECT_EQ(firstCard->field(DraftField::stock)->text(), "1");
    EXPECT_FALSE(firstCard->isChanged());
    // This scrolls to the other end, so `firstCard` must not be used after it.
    QuickStockCard* lastCard = cardAt(2999);
    ASSERT_TRUE(lastCard);
    EXPECT_EQ(lastCard->product().id, last.id);
    EXPECT_EQ(lastCard->field(DraftField::stock)->text(), "5") << "a draft outlives its card scrolling away";
    EXPECT_TRUE(lastCard->isChanged());
}

// Walks the import through the dialog and the file chooser once, then calls importCsv() directly
// for the answers that need no dialog: a cancelled choice, a header without rows and a file that
// is no text.
TEST_F(QuickStockEntryTest, ACsvFileIsImportedWithItsProgressAndItsSummary)
{
    const ProductModel rice = add("Basmati Rice 5kg", 40);
    QuickStockEntryScreen& s = open();
    s.importButton()->click();
    test::settle();
    auto* dialog = s.findChild<AppDialog*>("quickStockCsvFormat");
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the format dialog first";
    EXPECT_EQ(dialog->titleLabel()->text(), "Opening Stock CSV Format");
    auto* formatText = dialog->findChild<QPlainTextEdit*>("quickStockCsvFormatText");
    ASSERT_TRUE(formatText);
    EXPECT_TRUE(formatText->isReadOnly());
    const QString format = formatText->toPlainText();
    EXPECT_TRUE(format.startsWith("Column order:\nname,barcode,sku,purchase_price,selling_price,wholesale_price,opening_stock,category,brand,unit,rack\n\n"
                                  "Example row:\nBasmati Rice 5kg,8960011223344,SKU-101,1400,1650,1550,40,Grocery,Zelvar,Bag,Rack A1"))
        << format.toStdString();

    const QString path = home() + QStringLiteral("/stock.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFname,barcode,sku,purchase_price,selling_price,wholesale_price,opening_stock,category,brand,unit,rack\r\n"
               "basmati rice 5KG,,,1450,1700,,35\r\n"
               "\"Oil, Cooking 5L\",,,2000,2400,,6,Grocery,Dalda,Tin,R3\r\n"
               "Tea,,,,\r\n");
    // Closing writes out what is buffered; the import opens the file by its path and could
    // otherwise find it incomplete.
    file.close();
    // The chooser's answer is set before the click, because the import asks for it as soon as it
    // starts.
    fileSelector().nextAnswers = {path};
    SnackBar::clearLast();
    dialog->findChild<KitButton*>("quickStockCsvSelect")->click();
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Imported 2 items (1 new, 1 updated). 1 rows skipped: line 4 (no selling price)");
    EXPECT_FALSE(s.isImporting());
    EXPECT_FALSE(s.findChild<QWidget*>("quickStockProgress")->isVisible()) << "the progress goes once the import is done";
    // The updated rice and the new oil; a third product would mean that the rice was added again
    // or that Tea slipped in.
    EXPECT_EQ(productsProvider().state().list().size(), 2);
    EXPECT_EQ(productsProvider().productById(rice.id)->stockQuantity, 35);
    EXPECT_TRUE(test::waitUntil([&s] { return !s.isReading() && s.listed().size() == 2; })) << "the cards show the imported products";

    // Cancelled, and a file with only its header.
    SnackBar::clearLast();
    // An empty answer stands for a cancelled choice, which has to end without any message.
    fileSelector().nextAnswers = {};
    test::run(s.importCsv());
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    QFile header(path);
    ASSERT_TRUE(header.open(QIODevice::WriteOnly | QIODevice::Truncate));
    header.write("name,barcode\n");
    header.close();
    fileSelector().nextAnswers = {path};
    test::run(s.importCsv());
    EXPECT_EQ(SnackBar::lastText(), "CSV needs header row + at least 1 product row.");

    // A picture chosen by mistake is no list of skipped rows.
    QFile picture(path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length of 11 is given because the bytes contain zeros, where a plain C string would end.
    // Read as text, the 20000 line breaks would make as many rows to report as skipped.
    picture.write(QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + QByteArray(20000, '\n'));
    picture.close();
    fileSelector().nextAnswers = {path};
    test::run(s.importCsv());
    EXPECT_EQ(SnackBar::lastText(), "This is not a CSV file.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(productsProvider().state().list().size(), 2);
}

TEST_F(QuickStockEntryTest, TheStockBookLeadsHereAndTheBackArrowLeadsBack)
{
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    // Starting from the stock book gives the button below a page to come back to.
    routerProvider().go(QStringLiteral("/inventory"));
    test::settle();
    auto* book = view.currentPage()->findChild<QToolButton*>("inventoryBulkEntry");
    ASSERT_TRUE(book) << "the stock book's Quick Bulk Entry / CSV button";
    book->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/inventory/bulk-entry");
    // The cast gives null for any other widget, so a placeholder or a frame around the page would
    // fail the check.
    auto* entry = qobject_cast<QuickStockEntryScreen*>(view.currentPage());
    ASSERT_TRUE(entry) << "the page itself, not a placeholder, and without the desktop frame";
    // Emits the bar's signal directly, which tests where back leads without depending on the
    // arrow's place on screen.
    entry->findChild<AppBar*>("quickStockBar")->backRequested();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/inventory");
    // This time the page is reached by go() and not through the book's button, so there is no
    // earlier page and back has to fall to the stock book by itself.
    routerProvider().go(QStringLiteral("/inventory/bulk-entry"));
    test::settle();
    qobject_cast<QuickStockEntryScreen*>(view.currentPage())->findChild<AppBar*>("quickStockBar")->backRequested();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/inventory") << "with nothing to go back to, the stock book";
}

TEST_F(QuickStockEntryTest, InUrduEveryTextIsUrdu)
{
    const ProductModel rice = add("Basmati Rice", 40);
    // Set before the screen is built, so its texts are Urdu from the start. The fixture's
    // TearDown() sets English again.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    QuickStockEntryScreen& s = open(400, 800);
    EXPECT_EQ(s.saveButton()->text(), "سب محفوظ کریں");
    type(rice, DraftField::retail, "300");
    EXPECT_EQ(s.saveButton()->text(), "محفوظ کریں (1)");
    // Product data (the name, unit and brand) is never translated.
    QStringList notData;
    // Taken by value because the product's own words are cut out of each text before it is
    // checked.
    for (QString t : test::textsShown(&s)) {
        for (const char* data : {"Basmati Rice", "Pcs", "Zelvar"})
            t.remove(QLatin1String(data));
        if (test::stillEnglish(t))
            notData << t;
    }
    EXPECT_TRUE(notData.isEmpty()) << notData.join(QStringLiteral("\n")).toStdString();
}

TEST_F(QuickStockEntryTest, AThirteenDigitBarcodeShowsWholeOnADesktopAndAPhone)
{
    const QString code = QStringLiteral("8964000111222");
    const ProductModel ghee = addListed("Desi Ghee", 12, [&](ProductModel& p) { p.barcode = code; });
    const QFont standard = QApplication::font();
    // The font belongs to the whole application, so it has to be put back for later tests even
    // when an ASSERT leaves this one early.
    const auto restore = qScopeGuard([&] { QApplication::setFont(standard); });
    struct Look {
        int width;
        qreal points; // the desktop's font; 0: Qt's own
    } looks[] = {{1366, 0}, {400, 0}, {1366, 11}, {400, 11}, {1366, 14}};
    for (const Look& look : looks) {
        SCOPED_TRACE(QStringLiteral("%1 px, %2 pt").arg(look.width).arg(look.points).toStdString());
        // Each look starts from the saved font, so the 11 points of one look do not carry over to
        // a look that asks for none.
        QFont font = standard;
        if (look.points > 0)
            font.setPointSizeF(look.points);
        // Has to come before open(), so that the screen is built and laid out with this font.
        QApplication::setFont(font);
        QuickStockEntryScreen& s = open(look.width, 800);
        QLineEdit* field = card(ghee)->field(DraftField::barcode);
        ASSERT_EQ(field->text(), code);
        test::renderPng(s, QStringLiteral("quick_stock_barcode_%1_%2pt").arg(look.width).arg(look.points), look.width, 800);
        // Maps the field's right edge into the screen's coordinates; in a layout too wide for the
        // window it would come out larger than the screen's width.
        EXPECT_LE(field->mapTo(&s, QPoint(field->width(), 0)).x(), s.width()) << "the field is inside the window";
        // Shown whole, the line edit never scrolls: its cursor travels the text's full advance
        // from the first digit to after the last. The scroll follows the cursor when it paints.
        const auto cursorX = [&](int position) {
            field->setCursorPosition(position);
            // Grabbing forces a paint, and the scroll is brought up to date there; without it the
            // rectangle would be measured with the old scroll.
            field->grab();
            return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        };
        const int first = cursorX(0);
        const int last = cursorX(int(code.size()));
        // In a field too narrow for the code the cursor at the end stops at the field's edge, so
        // the distance is the visible width and falls short of the text's advance. The one pixel
        // allows for rounding.
        EXPECT_GE(last - first, field->fontMetrics().horizontalAdvance(code) - 1) << "the code's first digits are scrolled out of sight";
    }
}

TEST_F(QuickStockEntryTest, PicturesShowTheCardsWholeInEnglishAndUrdu)
{
    add("Basmati Rice 5kg Extra Long Grain Premium Sella", 40);
    add("Sugar 1kg", 2, 5);
    add("Shan Masala", 12);
    // renderLooks() builds its own screens and open() is never called here, so the `screen` member
    // is empty and card() or type() cannot be used. The step does its own waiting and finds the
    // card through the widget it is given.
    const auto changed = [](QWidget& w) -> QWidget* {
        auto& s = static_cast<QuickStockEntryScreen&>(w);
        // Waits for rows as well as for the end of reading, since first() on an empty list is not
        // allowed.
        EXPECT_TRUE(test::waitUntil([&s] { return !s.isReading() && !s.listed().isEmpty(); })) << "the products were never read";
        if (s.listed().isEmpty())
            return nullptr;
        QuickStockCard* c = s.cards()->cardFor(s.listed().first().id);
        c->field(DraftField::stock)->setFocus();
        QTest::keyClicks(c->field(DraftField::stock), QStringLiteral("5"));
        return nullptr;
    };
    renderLooks(QStringLiteral("quick_stock_entry"), [] { return new QuickStockEntryScreen; }, changed, kWindowLooks);
    renderLooks(
        QStringLiteral("quick_stock_csv_format"), [] { return new QuickStockEntryScreen; },
        [](QWidget& w) -> QWidget* {
            // Opens the dialog directly instead of through the import button, so no file choice is
            // involved.
            static_cast<QuickStockEntryScreen&>(w).showCsvTemplateDialog();
            test::settle();
            return w.findChild<AppDialog*>("quickStockCsvFormat");
        },
        kWindowLooks);
    // Switched after the English pictures are done, as each screen built from here on takes its
    // texts in Urdu.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("quick_stock_entry"), [] { return new QuickStockEntryScreen; }, changed, urdu);
}

} // namespace
} // namespace tv
