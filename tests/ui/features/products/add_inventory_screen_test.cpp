// The product editor as the owner uses it: every item kind saved and read back in edit mode,
// the save rules and their messages, an edited stock booked as a count that keeps a sale booked
// meanwhile, emptied fields really emptied, the margin line, the bundle, variant and serial
// inputs, the photo and expiry controls, the ways in from the stock book, and its pictures.
#include "support/local_stock_movements.h"
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "features/products/screens/add_inventory_screen.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/products/widgets/product_bundle_section.h"
#include "features/products/widgets/product_editor_parts.h"
#include "features/products/widgets/product_options_sheet.h"
#include "features/products/widgets/product_serials_section.h"
#include "features/products/widgets/product_variations_section.h"
#include "l10n/locale_notifier.h"
#include "ui/features/products/products_screen_fixture.h"
#include "ui/features/screen_test.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>

namespace tv {
namespace {

// Fixture that drives one editor at a time. open() puts a new screen in place, and type(),
// typed(), pick() and shownIn() act on the screen opened last, while the static helpers work on
// the store or on whatever window is showing.
class AddInventoryScreenTest : public test::ProductsScreenTest<AddInventoryScreen> {
protected:
    // Saves a draft through the notifier and returns the product as the catalogue then lists it,
    // so later edits start from stored data. The hook runs before the save and may change other
    // fields, but the lookup uses the name passed in: a hook that renamed the product would get
    // the unsaved draft back.
    static ProductModel add(const char* name, double stock, const std::function<void(ProductModel&)>& more = {})
    {
        ProductModel draft = draftOf(name, stock);
        if (more)
            more(draft);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(test::run(productsProvider().addProduct(draft)));
        return listed(name).value_or(draft);
    }
    // Builds the new screen first and then destroys the previous one by the assignment, so a
    // reference from an earlier call dangles as soon as this is called again. Without a product
    // the editor starts a new item; the code is the barcode it starts with.
    AddInventoryScreen& open(std::optional<ProductModel> product = std::nullopt, const QString& code = {}, int width = 1366)
    {
        screen = std::make_unique<AddInventoryScreen>(std::move(product), code);
        screen->resize(width, 768);
        screen->show();
        test::settle();
        return *screen;
    }
    void type(const char* field, const QString& text) { screen->field(field)->setText(text); }
    QString typed(const char* field) const { return screen->field(field)->text(); }
    // Picks the drop-down's item as the user does.
    void pick(const char* choice, const QString& shown)
    {
        QComboBox* box = screen->choice(choice)->combo();
        // findText gives -1 for an entry the list lacks. The assertion then leaves only this
        // helper, so the calling test runs on with the old choice and may report further failures
        // that follow from this one.
        const int at = box->findText(shown);
        ASSERT_GE(at, 0) << choice << ": " << shown.toStdString();
        box->setCurrentIndex(at);
        // Setting the index from code does not raise activated, which Qt keeps for a choice made
        // by the user. It is emitted by hand so that whatever listens for a real pick runs here
        // too.
        emit box->activated(at);
        test::settle();
    }
    QString shownIn(const char* choice) const { return screen->choice(choice)->combo()->currentText(); }
    template <typename W>
    static W* findShown(const char* name)
    {
        // Searches the whole application, since a dialog is a window of its own and need not be
        // found below the screen. The visibility test skips a closed dialog of the same name that
        // has not been destroyed yet. The order of the widgets is not defined, so a name should be
        // showing only once.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                if (auto* typed = qobject_cast<W*>(w))
                    return typed;
        return nullptr;
    }
    // Opens the expiry picker, picks the day and accepts or dismisses it.
    static void pickExpiry(AddInventoryScreen& s, QDate day, bool accept)
    {
        // The task is started but not waited for: it ends only when the dialog closes, so waiting
        // here would block before a day could be picked. Once the button is clicked, the last line
        // runs it to its end and the form has the result.
        QCoro::Task<> picking = s.pickExpiryDate();
        test::settle();
        auto* calendar = findShown<QCalendarWidget>("expiryCalendar");
        ASSERT_TRUE(calendar);
        calendar->setSelectedDate(day);
        findShown<KitButton>(accept ? "expiryOk" : "expiryCancel")->click();
        test::run(std::move(picking));
    }
    // Turns the order of storedMovements() round, so that the tests find the opening movement at
    // the front and the latest booking at the back.
    static QList<StockMovement> movementsOf(const QString& productId)
    {
        QList<StockMovement> out;
        for (const StockMovement& m : test::storedMovements(productId))
            out.prepend(m);
        return out;
    }

};

// One kind of item as the owner fills it in, and what edit mode must read back.
struct KindCase {
    // Typed into the name field and later used to find the saved product, so it must differ from
    // case to case.
    const char* name;
    const char* kind; // the "Item Type" entry
    // Runs after the shared fields are typed and the item type is picked, so it can use the
    // section that belongs to the kind.
    std::function<void(AddInventoryScreen&)> fill;
    // Gets the values of the reopened editor together with the product as listed after the first
    // save, so a case can tell a form that reads back wrongly from a store that kept the wrong
    // thing.
    std::function<void(const ProductFormValues&, const ProductModel&)> expect;
};

// Each kind goes round twice: filled in as a new item and saved, then opened from the stored
// product, compared and saved again untouched. The second save must report an update and leave the
// number of stock movements as it was.
TEST_F(AddInventoryScreenTest, EveryItemKindIsSavedAndReadBackInEditMode)
{
    // The bundle case looks this product up while it fills its row, so it has to be in the
    // catalogue before the loop starts.
    add("Lux Soap", 20);
    // The picker yields only a day, while the checks compare whole date-times, so the expected
    // time of day is midnight.
    const QDateTime expiry(QDate(2027, 3, 5), QTime(0, 0));
    const KindCase cases[] = {
        {"Basmati Rice 5kg", "Standard Item",
         [](AddInventoryScreen& s) {
             // The blanks around the code must be gone when it is read back as BR-5.
             s.field("addInventorySku")->setText(" BR-5 ");
             s.field("addInventoryStock")->setText("12");
             s.field("addInventoryWholesale")->setText("1350");
         },
         [](const ProductFormValues& f, const ProductModel& p) {
             EXPECT_EQ(f.sku, "BR-5");
             EXPECT_EQ(f.stock, "12");
             EXPECT_EQ(f.wholesalePrice, "1350");
             EXPECT_EQ(p.stockQuantity, 12);
         }},
        {"Panadol", "Medicine / Batch",
         [expiry](AddInventoryScreen& s) {
             s.field("addInventoryBatch")->setText("B-77");
             s.field("addInventoryStock")->setText("30");
             pickExpiry(s, expiry.date(), true);
         },
         [expiry](const ProductFormValues& f, const ProductModel& p) {
             EXPECT_EQ(f.itemType, ItemType::medicine);
             EXPECT_EQ(f.batch, "B-77");
             EXPECT_EQ(f.expiryDate, expiry);
             EXPECT_EQ(p.batchNumber, "B-77");
             EXPECT_EQ(p.expiryDate, expiry);
         }},
        {"Infinix Hot 40", "IMEI Tracked",
         [](AddInventoryScreen& s) {
             // The two serials go in by the two routes, addTyped() for the first and the button
             // for the second. The first also carries blanks, which must not end up in the stored
             // list.
             s.serialsSection()->input()->setText(" 356938035643809 ");
             s.serialsSection()->addTyped();
             s.serialsSection()->input()->setText("356938035643817");
             s.serialsSection()->addButton()->click();
         },
         [](const ProductFormValues& f, const ProductModel&) { EXPECT_EQ(f.serials, QStringList({"356938035643809", "356938035643817"})); }},
        {"Polo Shirt", "Variations (Size/Color)",
         [](AddInventoryScreen& s) { s.variationsSection()->append(ProductVariation{.id = "v1", .name = "Red / XL", .sellingPrice = Money::fromRupees(900)}); },
         [](const ProductFormValues& f, const ProductModel&) {
             ASSERT_EQ(f.variations.size(), 1);
             EXPECT_EQ(f.variations.first().name, "Red / XL");
             EXPECT_EQ(f.variations.first().sellingPrice, Money::fromRupees(900));
         }},
        {"Eid Gift Box", "Combo / Bundle",
         [](AddInventoryScreen& s) {
             // Looked up when the row is filled, because the row must refer to the listed product
             // by its id, and its name and unit are copied along with it.
             const ProductModel soap = *listed("Lux Soap");
             s.bundleSection()->append(ProductComboItem{soap.id, soap.name, 2, soap.saleUnit});
         },
         [](const ProductFormValues& f, const ProductModel&) {
             ASSERT_EQ(f.comboItems.size(), 1);
             EXPECT_EQ(f.comboItems.first().name, "Lux Soap");
             EXPECT_EQ(f.comboItems.first().quantity, 2);
         }},
        {"Mobile Repair", "Non-Stock Service", [](AddInventoryScreen& s) { s.field("addInventoryStock")->setText("9"); },
         [](const ProductFormValues& f, const ProductModel& p) {
             EXPECT_EQ(f.itemType, ItemType::service);
             // The fill typed 9, which the save drops. With a stored stock of 0 the loop below
             // therefore expects no opening movement for this case.
             EXPECT_EQ(p.stockQuantity, 0) << "a service holds no stock";
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddInventoryScreen& s = open();
        type("addInventoryName", QString::fromUtf8(c.name));
        type("addInventoryAltName", QString::fromUtf8("اردو نام"));
        type("addInventorySellingPrice", "125");
        type("addInventoryPurchasePrice", "100");
        type("addInventoryLowStock", "4");
        pick("addInventoryItemType", QString::fromLatin1(c.kind));
        c.fill(s);
        test::run(s.saveItem());
        EXPECT_EQ(SnackBar::lastText(), "Item saved!");
        const std::optional<ProductModel> saved = listed(c.name);
        ASSERT_TRUE(saved) << "saved to the store";
        const QList<StockMovement> booked = movementsOf(saved->id);
        // The branch follows the stored stock and not the typed figure: the rice with 12 must have
        // one movement, while the service that was given 9 is stored with 0 and must have none.
        if (saved->stockQuantity > 0) {
            ASSERT_EQ(booked.size(), 1);
            EXPECT_EQ(booked.first().referenceType, StockReference::opening) << "the opening stock is the store's opening movement";
        } else {
            EXPECT_TRUE(booked.isEmpty());
        }

        // This destroys the screen that s refers to, so from here on only edit may be used.
        AddInventoryScreen& edit = open(*saved);
        EXPECT_EQ(edit.bar()->titleLabel()->text(), "Edit Product");
        EXPECT_EQ(edit.saveButton()->text(), "Update Product");
        EXPECT_EQ(shownIn("addInventoryItemType"), QString::fromLatin1(c.kind));
        const ProductFormValues back = edit.values();
        EXPECT_EQ(back.name, QString::fromUtf8(c.name));
        EXPECT_EQ(back.alternativeName, QString::fromUtf8("اردو نام"));
        EXPECT_EQ(back.sellingPrice, "125");
        EXPECT_EQ(back.purchasePrice, "100");
        EXPECT_EQ(back.lowStock, "4");
        c.expect(back, *saved);
        test::run(edit.saveItem());
        EXPECT_EQ(SnackBar::lastText(), "Item updated!");
        EXPECT_EQ(movementsOf(saved->id).size(), booked.size()) << "an untouched stock books nothing";
    }
}

// First the inputs that must be refused, then one form with gaps that the save fills by itself.
// Both parts use the same screen, which a refused save leaves open.
TEST_F(AddInventoryScreenTest, TheSaveRulesFillWhatIsMissingAndRefuseWhatCannotBeSaved)
{
    AddInventoryScreen& s = open();
    struct Refused {
        const char* name;
        const char* selling;
    };
    // A blank name, a blank price and a price of 0 all end in the same message. The rounds share
    // one form, so each sets both fields and nothing of the round before can decide the result.
    for (const Refused& r : {Refused{"", "100"}, Refused{"Sugar", ""}, Refused{"Sugar", "0"}}) {
        SCOPED_TRACE(std::string(r.name) + "/" + r.selling);
        type("addInventoryName", r.name);
        type("addInventorySellingPrice", r.selling);
        test::run(s.saveItem());
        EXPECT_EQ(SnackBar::lastText(), "Please enter item name and valid selling price");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(productsProvider().state().products.isEmpty()) << "nothing is written";
        EXPECT_TRUE(s.isVisible()) << "the form stays with its input";
    }

    type("addInventoryName", "Sugar");
    type("addInventorySellingPrice", "100");
    // Values the save has to replace: a ratio of -2 becomes 1, an empty low-stock level becomes 5
    // and an empty stock becomes 0. The cost is left untyped, and with a price of 100 it becomes
    // 100 x 3/4 = 75.
    type("addInventoryRatio", "-2");
    type("addInventoryLowStock", "");
    type("addInventoryStock", "");
    // A second tap while the first save runs books nothing more.
    QCoro::Task<> first = s.saveItem();
    QCoro::Task<> second = s.saveItem();
    // Both saves are started before either is waited for; waiting for the first one earlier would
    // turn the second into an ordinary later save and not a double tap. One product in the list
    // proves that the second call wrote nothing.
    test::run(std::move(first));
    test::run(std::move(second));
    ASSERT_EQ(productsProvider().state().products.size(), 1);
    const ProductModel sugar = productsProvider().state().products.first();
    EXPECT_EQ(sugar.purchasePrice, Money::fromRupees(75)) << "an empty cost is three quarters of the price";
    EXPECT_EQ(sugar.unitConversionRatio, 1);
    EXPECT_EQ(sugar.lowStockThreshold, 5);
    EXPECT_EQ(sugar.stockQuantity, 0);
    EXPECT_TRUE(movementsOf(sugar.id).isEmpty()) << "no opening movement for no stock";
}

// Follows one product from 10 to 8 by a sale and from 8 to 5 by a typed count. An untouched stock
// field must book nothing, and an edited one must book the difference from the current stock.
TEST_F(AddInventoryScreenTest, AnEditedStockIsBookedAsACountAndASaleBookedMeanwhileIsKept)
{
    const ProductModel tea = add("Tapal Tea", 10);
    AddInventoryScreen& s = open(tea);
    EXPECT_EQ(s.field("addInventoryStock")->params().label, "Current Stock (Pcs)");
    // The counter sells two while the editor is open.
    StockMovementRequest sale;
    sale.direction = StockDirection::stockOut;
    sale.productId = tea.id;
    sale.quantity = 2;
    // Booked past the editor, so the store now holds 10 - 2 = 8 while the open form still shows
    // 10.
    ASSERT_TRUE(test::run(productsProvider().addStockMovement(sale)));
    type("addInventorySellingPrice", "260");
    // Only the price was edited. The stock field still holds the 10 it was opened with, and
    // writing that back would undo the sale, so the stock must stay at 8 with no third movement.
    test::run(s.saveItem());
    EXPECT_EQ(productsProvider().productById(tea.id)->stockQuantity, 8) << "the sale is not overwritten by the figure the editor showed";
    EXPECT_EQ(productsProvider().productById(tea.id)->sellingPrice, Money::fromRupees(260));
    EXPECT_EQ(movementsOf(tea.id).size(), 2) << "the opening stock and the sale";

    // Opened from the current product and not from tea, which is a copy still holding 10. The form
    // therefore starts at 8, and typing 5 is a real change.
    AddInventoryScreen& again = open(*productsProvider().productById(tea.id));
    type("addInventoryStock", "5");
    test::run(again.saveItem());
    EXPECT_EQ(productsProvider().productById(tea.id)->stockQuantity, 5);
    const QList<StockMovement> booked = movementsOf(tea.id);
    ASSERT_EQ(booked.size(), 3) << "one movement for the typed count";
    // A typed count is stored as the step that leads to it: 8 counted as 5 is 3 out, with the
    // figures before and after kept on the movement and an audit as its reason.
    const StockMovement& count = booked.last();
    EXPECT_EQ(count.direction, StockDirection::stockOut);
    EXPECT_EQ(count.quantity, 3);
    EXPECT_EQ(count.previousStock, 8);
    EXPECT_EQ(count.newStock, 5);
    EXPECT_EQ(count.reason, StockReason::audit);
}

// Fills the optional fields of a product, empties them through the controls the owner has, and
// checks that the save clears the stored values instead of taking an empty input for an unchanged
// one.
TEST_F(AddInventoryScreenTest, AnOptionalFieldEmptiedInTheEditorIsEmptiedInTheStore)
{
    // The drop-down can show only brands that its list holds, so GSK is added before the editor
    // opens.
    ASSERT_TRUE(test::run(itemAttributesProvider().addAttribute(AttributeType::brand, QStringLiteral("GSK"), std::nullopt)));
    const ProductModel panadol = add("Panadol", 10, [](ProductModel& p) {
        p.sku = "PN-10";
        p.batchNumber = "B-77";
        p.warrantyText = "6 Months";
        p.brandName = "GSK";
        p.expiryDate = QDateTime(QDate(2027, 3, 5), QTime(0, 0));
        p.imeiSerialsJson = R"(["111"])";
    });
    AddInventoryScreen& s = open(panadol);
    EXPECT_EQ(shownIn("addInventoryBrand"), "GSK");
    EXPECT_EQ(s.expiryText()->text(), "Exp: 05 Mar 2027");
    // Two blanks instead of an empty text: a code made of blanks must count as no code.
    type("addInventorySku", "  ");
    type("addInventoryBatch", "");
    type("addInventoryWarranty", "");
    pick("addInventoryBrand", "None");
    s.findChild<QToolButton*>("addInventoryExpiryClear")->click();
    EXPECT_EQ(s.expiryText()->text(), "Set Expiry Date");
    s.serialsSection()->remove("111");
    test::run(s.saveItem());
    // Loads the list again, so that the checks look at what was stored and not at the copy the
    // save left in memory.
    test::run(productsProvider().loadProducts());
    const ProductModel saved = *productsProvider().productById(panadol.id);
    // The fields are optionals, so the checks demand that there is no value at all. An empty
    // string kept in one of them would fail.
    EXPECT_FALSE(saved.sku);
    EXPECT_FALSE(saved.batchNumber);
    EXPECT_FALSE(saved.warrantyText);
    EXPECT_FALSE(saved.brandName);
    EXPECT_FALSE(saved.expiryDate);
    EXPECT_TRUE(saved.imeiSerials().isEmpty());
    EXPECT_EQ(saved.name, "Panadol");
}

TEST_F(AddInventoryScreenTest, TheMarginLineTellsTheProfitPerUnitAndPerPack)
{
    struct Case {
        const char* selling;
        const char* cost;
        // Buys in Carton and sells in Pcs; without it the form has one unit and shows no line for
        // the pack.
        bool dual;
        const char* ratio;
        const char* line; // empty: no line
        bool loss;
        const char* pack; // empty: none
    };
    // The other rows worked out: 20 on 120 is 16.67%, shown as 16.7; a cost of 100 against a price
    // of 90 gives -10 on 90, which is -11.1% and a loss; a carton of 24 at 120 each retails for 24
    // x 120 = 2880. Without a cost there is no margin to show.
    const Case cases[] = {
        // The margin is the profit's share of the price: 25 on 125 is 20%, not the 25% mark-up.
        {"125", "100", false, "1", "Profit Margin: 20.0% (Rs. 25.00 / Pcs)", false, ""},
        {"120", "100", false, "1", "Profit Margin: 16.7% (Rs. 20.00 / Pcs)", false, ""},
        {"90", "100", false, "1", "Profit Margin: -11.1% (Rs. -10.00 / Pcs)", true, ""},
        {"120", "100", true, "24", "Profit Margin: 16.7% (Rs. 20.00 / Pcs)", false, "1 Carton Retail: 2880"},
        {"120", "", false, "1", "", false, ""},
    };
    // Added before the forms are opened, because pick() finds the unit by its text and fails if
    // the list does not hold it.
    ASSERT_TRUE(test::run(itemAttributesProvider().addAttribute(AttributeType::unit, QStringLiteral("Carton"), std::nullopt)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selling) + " over " + c.cost);
        AddInventoryScreen& s = open();
        if (c.dual) {
            s.findChild<KitButton*>("addInventoryDualUnit")->click();
            pick("addInventoryPurchaseUnit", "Carton");
            EXPECT_EQ(s.field("addInventoryRatio")->params().label, "1 Carton = ? Pcs");
        }
        type("addInventoryRatio", c.ratio);
        type("addInventorySellingPrice", c.selling);
        type("addInventoryPurchasePrice", c.cost);
        const bool shows = *c.line != '\0';
        // isVisibleTo asks whether the line would show when the form shows, so a hidden box around
        // it counts as hidden too, whatever the state of the window.
        EXPECT_EQ(s.marginLine()->isVisibleTo(&s), shows);
        if (!shows)
            continue;
        EXPECT_EQ(s.marginLine()->text(), c.line);
        // Reads the dynamic property that marks a loss, not the painted colour, so the check does
        // not depend on the palette.
        EXPECT_EQ(s.marginLine()->property("loss").toBool(), c.loss) << "red for a loss, green otherwise";
        EXPECT_EQ(s.packRetailLine()->isVisibleTo(&s), *c.pack != '\0');
        if (*c.pack) {
            EXPECT_EQ(s.packRetailLine()->text(), c.pack);
        }
    }
}

// The margin box shows once both prices are in; the fields below it stay where the pointer left them.
TEST_F(AddInventoryScreenTest, TypingAPriceMovesNoFieldBelowIt)
{
    // Checked at a desktop and at a phone width, since the fields may be arranged differently in
    // each.
    for (const int width : {1366, 400}) {
        SCOPED_TRACE(width);
        AddInventoryScreen& s = open(std::nullopt, {}, width);
        // Measured against the whole screen and not the direct parent: if a box around a field
        // moved, the field's position inside that box would stay the same and the shift would go
        // unseen.
        const auto placeOf = [&s](const char* name) { return s.field(name)->mapTo(&s, QPoint(0, 0)); };
        const char* below[] = {"addInventoryStock", "addInventoryLowStock", "addInventoryBatch"};
        QList<QPoint> before;
        for (const char* name : below)
            before << placeOf(name);
        type("addInventoryPurchasePrice", "100");
        type("addInventorySellingPrice", "125");
        test::settle();
        // Without this the comparison could pass for the wrong reason, as fields that stay put
        // prove nothing if the margin line did not appear.
        ASSERT_TRUE(s.marginLine()->isVisibleTo(&s));
        for (int i = 0; i < int(std::size(below)); ++i)
            EXPECT_EQ(placeOf(below[i]), before[i]) << below[i];
        // Clearing one of the two prices hides the line again. The places are compared with the
        // same starting points, so the space must not collapse on the way back either.
        type("addInventorySellingPrice", "");
        test::settle();
        ASSERT_FALSE(s.marginLine()->isVisibleTo(&s));
        for (int i = 0; i < int(std::size(below)); ++i)
            EXPECT_EQ(placeOf(below[i]), before[i]) << below[i] << " after the price was cleared";
    }
}

// A new product takes its name first; an edit does not pull the focus to the name.
TEST_F(AddInventoryScreenTest, ANewProductOpensWithTheNameFocused)
{
    AddInventoryScreen& fresh = open();
    QLineEdit* name = fresh.field("addInventoryName")->lineEdit();
    // Asks the screen for the child that would have the focus, which works even if the test window
    // is not the active one on the desktop.
    EXPECT_EQ(fresh.focusWidget(), name);
    QTest::keyClicks(name, "Lux Soap");
    EXPECT_EQ(fresh.field("addInventoryName")->text(), "Lux Soap");

    const ProductModel soap = add("Surf Excel", 3);
    AddInventoryScreen& edited = open(soap);
    EXPECT_NE(edited.focusWidget(), edited.field("addInventoryName")->lineEdit());
}

// First a catalogue with nothing but a bundle, where a message takes the place of the dialog, then
// one with products to offer. The dialog is gone through twice with the same product to see how
// quantities and repeated rows are treated.
TEST_F(AddInventoryScreenTest, TheBundleDialogOffersOtherProductsThatAreNoBundles)
{
    const ProductModel box = add("Eid Gift Box", 0, [](ProductModel& p) { p.itemType = ItemType::combo; });
    AddInventoryScreen& s = open(box);
    // No dialog opens in this case, so the task can be run straight to its end. Further down it is
    // held open while the dialog is filled in.
    test::run(s.addComboItemDialog());
    EXPECT_EQ(SnackBar::lastText(), "Create regular products first before building a combo.") << "only bundles in the catalogue";
    EXPECT_FALSE(findShown<AppDialog>("addComboDialog"));

    add("Lux Soap", 20, [](ProductModel& p) { p.saleUnit = "Bar"; });
    add("Dates 1kg", 5);
    add("Ramadan Pack", 0, [](ProductModel& p) { p.itemType = ItemType::combo; });
    // Offered from the file, not from what the store has loaded.
    fileOnly("file-dates", "Ajwa Dates", {{"sale_unit", "Box"}});
    // A bundle and a product waiting for deletion that only the file holds. Both must stay off the
    // list, so the rules have to apply to rows read from the file as well as to loaded products.
    fileOnly("file-hamper", "Tea Hamper", {{"item_type", "combo"}});
    fileOnly("file-gone", "Gone Soap", {{"_sync_status", "pending_delete"}});
    AddInventoryScreen& edit = open(*listed("Eid Gift Box"));
    for (const char* quantity : {"0", "2"}) {
        SCOPED_TRACE(quantity);
        QCoro::Task<> adding = edit.addComboItemDialog();
        // The candidates are read on the worker first.
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (dialog = findShown<AppDialog>("addComboDialog")) != nullptr; }));
        QComboBox* products = dialog->findChild<QComboBox*>("comboProductBox");
        QStringList offered;
        for (int i = 0; i < products->count(); ++i)
            offered << products->itemText(i);
        // Sorted because the check is about which products are offered, not about their order in
        // the box. For the same reason the product is then chosen by its text and not by a fixed
        // index.
        offered.sort();
        EXPECT_EQ(offered, QStringList({"Ajwa Dates (Box)", "Dates 1kg (Pcs)", "Lux Soap (Bar)"}))
            << "neither the box itself, another bundle nor a product waiting for deletion";
        EXPECT_EQ(dialog->findChild<LabeledField*>("comboQuantity")->text(), "1");
        products->setCurrentIndex(products->findText("Lux Soap (Bar)"));
        dialog->findChild<LabeledField*>("comboQuantity")->setText(quantity);
        dialog->findChild<KitButton*>("comboAdd")->click();
        test::run(std::move(adding));
    }
    const QList<ProductComboItem> lines = edit.bundleSection()->items();
    ASSERT_EQ(lines.size(), 2) << "the same product twice is two lines";
    // The rows keep the order in which they were added, so the first comes from the round that
    // typed 0 and the second from the round that typed 2.
    EXPECT_EQ(lines[0].quantity, 1) << "a quantity not above 0 is 1";
    EXPECT_EQ(lines[1].quantity, 2);
    EXPECT_EQ(lines[1].unit, "Bar");
    EXPECT_EQ(edit.bundleSection()->findChild<QLabel*>("bundleSectionTitle")->text(), "Combo / Bundle Items (2)");
    // Row names count from 0, so bundleRow1 is the second row. The label shows the quantity with
    // one decimal, followed by the sale unit of the product.
    EXPECT_EQ(edit.bundleSection()->findChild<QWidget*>("bundleRow1")->findChild<QLabel*>("bundleQuantity")->text(), "2.0 Bar");
}

// Builds variations by hand and passes them to the static formatter, so no editor has to be
// opened.
TEST_F(AddInventoryScreenTest, AVariationsLineShowsMoneyAndQuantitiesAsTheAppDoes)
{
    struct Case {
        // Null leaves the variation without a barcode, which the line shows as a dash.
        const char* barcode;
        qint64 pricePaisas;
        double stock;
        const char* line;
    };
    // Prices are in paisas, a hundred to the rupee, so 125050 reads Rs. 1250.50. Stock drops a
    // needless decimal part, giving 20 and not 20.0, but keeps the half in 2.5, and a stock below
    // zero is shown with its sign.
    const Case cases[] = {
        {"8964000111222", 10000, 20, "Barcode: 8964000111222 • Retail: Rs. 100.00 • Stock: 20"},
        {nullptr, 125050, 2.5, "Barcode: - • Retail: Rs. 1250.50 • Stock: 2.5"},
        {nullptr, 0, -3, "Barcode: - • Retail: Rs. 0.00 • Stock: -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ProductVariation v;
        v.name = "Red / XL";
        if (c.barcode)
            v.barcode = QString::fromLatin1(c.barcode);
        v.sellingPrice = Money::fromPaisas(c.pricePaisas);
        v.stockQuantity = c.stock;
        EXPECT_EQ(ProductVariationsSection::detailLine(v), QString::fromUtf8(c.line));
    }
}

// Prices and barcode format are set before the dialog opens, because the dialog takes its starting
// values from the form.
TEST_F(AddInventoryScreenTest, TheVariantDialogStartsFromTheFormAndNeedsAName)
{
    AddInventoryScreen& s = open();
    type("addInventorySellingPrice", "150");
    type("addInventoryPurchasePrice", "100");
    pick("addInventoryFormat", "EAN-13 (Retail 13-digit)");
    pick("addInventoryItemType", "Variations (Size/Color)");
    EXPECT_TRUE(s.variationsSection()->isVisibleTo(&s));
    QCoro::Task<> adding = s.addVariationDialog();
    test::settle();
    auto* dialog = findShown<AppDialog>("addVariantDialog");
    ASSERT_TRUE(dialog);
    const auto shown = [dialog](const char* name) { return dialog->findChild<LabeledField*>(name)->text(); };
    EXPECT_EQ(shown("variantRetail"), "150");
    EXPECT_EQ(shown("variantCost"), "100");
    EXPECT_EQ(shown("variantStock"), "0");
    // The dialog suggests a code of its own: 896 and ten more digits, 13 in all, which fits the
    // format picked in the form.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^896\\d{10}$")).match(shown("variantBarcode")).hasMatch()) << shown("variantBarcode").toStdString();
    // Tried with the name still blank. The dialog must stay open and its task unfinished, so the
    // same dialog can be corrected and accepted below.
    dialog->findChild<KitButton*>("variantAdd")->click();
    test::settle();
    EXPECT_TRUE(dialog->isVisible()) << "a blank name keeps the dialog open";
    dialog->findChild<LabeledField*>("variantName")->setText(" Red / XL ");
    // Wipes the suggested code. An emptied barcode must become no value, which the detail line
    // then shows as a dash.
    dialog->findChild<LabeledField*>("variantBarcode")->setText("");
    dialog->findChild<KitButton*>("variantAdd")->click();
    test::run(std::move(adding));
    ASSERT_EQ(s.variationsSection()->variations().size(), 1);
    const ProductVariation v = s.variationsSection()->variations().first();
    EXPECT_EQ(v.name, "Red / XL");
    EXPECT_FALSE(v.barcode);
    // A text that is no UUID would parse to a null one with an unknown version, so this checks
    // both that the id is well formed and that it is random.
    EXPECT_EQ(QUuid(v.id).version(), QUuid::Random);
    EXPECT_EQ(s.findChild<QLabel*>("variationsSectionTitle")->text(), "Product Variations (1)");
    EXPECT_EQ(s.findChild<QLabel*>("variationDetail")->text(), "Barcode: - • Retail: Rs. 150.00 • Stock: 0");

    pick("addInventoryItemType", "Standard Item");
    EXPECT_FALSE(s.variationsSection()->isVisibleTo(&s));
    // Changing the type hides the section but leaves its rows in the form, so a wrong pick does
    // not cost the owner what was typed.
    EXPECT_EQ(s.values().variations.size(), 1) << "a change of type keeps the list";
}

TEST_F(AddInventoryScreenTest, SerialChipsAddAndRemoveOneEntryAtATime)
{
    AddInventoryScreen& s = open();
    pick("addInventoryItemType", "Serial Tracked");
    ProductSerialsSection* serials = s.serialsSection();
    ASSERT_TRUE(serials->isVisibleTo(&s));
    // A plain serial, the same one with blanks around it, and a text of blanks only. The first two
    // end as equal entries, and the third must be turned away.
    for (const char* typed : {"SN-1001", " SN-1001 ", "   "}) {
        serials->input()->setText(typed);
        serials->addButton()->click();
    }
    EXPECT_EQ(serials->serials(), QStringList({"SN-1001", "SN-1001"})) << "equal entries stay; a blank one is not added";
    EXPECT_EQ(serials->input()->text(), "   ") << "a blank text changes nothing";
    EXPECT_EQ(serials->findChildren<QLabel*>("serialChipText").size(), 2);
    EXPECT_EQ(serials->findChild<QLabel*>("serialsSectionTitle")->text(), "IMEI / Serial Numbers (2)");
    // Clicks the delete button of one chip. With two equal entries this tells removing one entry
    // from removing every entry of that text: one SN-1001 has to remain.
    serials->findChild<QToolButton*>("serialChipDelete")->click();
    test::settle();
    EXPECT_EQ(serials->serials(), QStringList({"SN-1001"}));
    EXPECT_EQ(serials->findChildren<QLabel*>("serialChipText").size(), 1);
}

TEST_F(AddInventoryScreenTest, TheBarcodeStartsFromTheScanAndPreviewsItsFormat)
{
    // The code handed over by a scan is trimmed before it lands in the field. The returned screen
    // is used only within this line, because the next open() destroys it.
    EXPECT_EQ(open(std::nullopt, QStringLiteral("  8961234 ")).values().barcode, "8961234");
    AddInventoryScreen& s = open();
    EXPECT_EQ(s.values().barcode, "");
    EXPECT_FALSE(s.barcodePreview()->isVisibleTo(&s)) << "no preview without a code";
    type("addInventoryBarcode", "ABC-42");
    EXPECT_TRUE(s.barcodePreview()->isVisibleTo(&s));
    EXPECT_FALSE(s.barcodePreviewNote()->isVisibleTo(&s));
    // The text stays ABC-42 and only the format changes, so the note appears because of the new
    // format and not because of the code.
    pick("addInventoryFormat", "EAN-13 (Retail 13-digit)");
    EXPECT_TRUE(s.barcodePreviewNote()->isVisibleTo(&s)) << "letters cannot be an EAN-13: drawn as Code 128, and said so";
    // Run while EAN-13 is picked, so the generated code replaces ABC-42 with 13 digits that the
    // format can carry, and the note must go again.
    s.autoGenerateBarcode();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^896\\d{10}$")).match(s.values().barcode).hasMatch());
    EXPECT_FALSE(s.barcodePreviewNote()->isVisibleTo(&s));
}

// Three flows in turn: a photo picked and saved, the same photo removed and saved, and the expiry
// picker dismissed and then accepted on a new form.
TEST_F(AddInventoryScreenTest, ThePhotoIsUploadedAndRemovedAndTheExpiryPicked)
{
    const ProductModel rice = add("Basmati Rice", 4);
    AddInventoryScreen& s = open(rice);
    auto* remove = s.findChild<KitButton*>("addInventoryRemovePhoto");
    EXPECT_FALSE(remove->isVisibleTo(&s));
    // No answer has been queued for the file selector, so this stands for a picker closed without
    // a choice. The next call gets a file that was written for it.
    test::run(s.pickImage());
    EXPECT_FALSE(s.values().photoUrl) << "nothing picked changes nothing";
    fileSelector().nextAnswers = {writePhoto()};
    test::run(s.pickImage());
    ASSERT_TRUE(s.values().photoUrl);
    EXPECT_FALSE(s.isUploading());
    EXPECT_TRUE(remove->isVisibleTo(&s));
    test::run(s.saveItem());
    EXPECT_EQ(productsProvider().productById(rice.id)->imageUrl, s.values().photoUrl);

    AddInventoryScreen& again = open(*productsProvider().productById(rice.id));
    again.findChild<KitButton*>("addInventoryRemovePhoto")->click();
    EXPECT_FALSE(again.values().photoUrl);
    test::run(again.saveItem());
    EXPECT_FALSE(productsProvider().productById(rice.id)->imageUrl) << "a removed photo is removed";

    AddInventoryScreen& dated = open();
    const QDate today = Clock::instance().now().date();
    // Dismissed first and accepted second, on the same form and with the same day, so only the OK
    // button can account for the date that shows at the end.
    for (const bool accept : {false, true}) {
        QCoro::Task<> picking = dated.pickExpiryDate();
        test::settle();
        auto* calendar = findShown<QCalendarWidget>("expiryCalendar");
        ASSERT_TRUE(calendar);
        // With nothing set, the picker starts 15552000 seconds ahead, which is 180 days of 86400
        // seconds.
        EXPECT_EQ(calendar->selectedDate(), Clock::instance().now().addSecs(15552000).date());
        // The range runs between first days of January: with today in 2026 it would go from 1
        // January 2024 to 1 January 2041. The 5 March of next year picked below lies inside it on
        // whatever day the test runs.
        EXPECT_EQ(calendar->minimumDate(), QDate(today.year() - 2, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), QDate(today.year() + 15, 1, 1));
        calendar->setSelectedDate(QDate(today.year() + 1, 3, 5));
        findShown<KitButton>(accept ? "expiryOk" : "expiryCancel")->click();
        test::run(std::move(picking));
        if (!accept) {
            EXPECT_EQ(dated.expiryText()->text(), "Set Expiry Date") << "a dismissed picker changes nothing";
        }
    }
    EXPECT_EQ(dated.expiryText()->text(), QStringLiteral("Exp: 05 Mar %1").arg(today.year() + 1));
}

// Goes through the router and not through open(), to check both ways into the editor: the add
// button gives an empty form, and the options sheet gives a form filled with the product.
TEST_F(AddInventoryScreenTest, TheStockBookAndTheProductOptionsOpenTheEditor)
{
    const ProductModel tea = add("Tapal Tea", 10);
    registerPages();
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    routerProvider().go(QStringLiteral("/inventory"));
    test::settle();
    // The page may be the stock book itself or a page that holds it, so both are tried.
    auto* book = qobject_cast<InventoryScreen*>(view.currentPage());
    if (!book)
        book = view.currentPage()->findChild<InventoryScreen*>();
    ASSERT_TRUE(book);
    KitButton* addItem = nullptr;
    // The button is found by its caption, so this part depends on the English texts.
    for (KitButton* b : book->findChildren<KitButton*>())
        if (b->text() == "ADD ITEM")
            addItem = b;
    ASSERT_TRUE(addItem);
    addItem->click();
    ASSERT_TRUE(test::waitUntil([&view] { return qobject_cast<AddInventoryScreen*>(view.currentPage()); }));
    auto* added = qobject_cast<AddInventoryScreen*>(view.currentPage());
    EXPECT_FALSE(added->isEditing());
    EXPECT_EQ(added->bar()->titleLabel()->text(), "Add Product / Item");
    added->bar()->findChild<QToolButton*>()->click(); // the back arrow
    ASSERT_TRUE(test::waitUntil([&view] { return !qobject_cast<AddInventoryScreen*>(view.currentPage()); }));

    ProductOptionsSheet* options = ProductOptionsSheet::open(tea, view.currentPage());
    test::settle();
    options->findChild<KitButton*>("productOptionEdit")->click();
    ASSERT_TRUE(test::waitUntil([&view] { return qobject_cast<AddInventoryScreen*>(view.currentPage()); }));
    auto* edit = qobject_cast<AddInventoryScreen*>(view.currentPage());
    EXPECT_TRUE(edit->isEditing());
    EXPECT_EQ(edit->values().name, "Tapal Tea");
    // Set on the editor directly, because type() writes to the fixture's own screen and this
    // editor belongs to the router.
    edit->field("addInventorySellingPrice")->setText("275");
    // A successful save takes the editor off the router, so edit is not used again after this
    // line; the checks that follow ask the router and the store.
    test::run(edit->saveItem());
    ASSERT_TRUE(test::waitUntil([&view] { return !qobject_cast<AddInventoryScreen*>(view.currentPage()); }));
    EXPECT_EQ(routerProvider().location(), "/inventory") << "a saved edit closes the editor";
    EXPECT_EQ(productsProvider().productById(tea.id)->sellingPrice, Money::fromRupees(275));
}

TEST_F(AddInventoryScreenTest, InUrduTheEditorSpeaksUrdu)
{
    // Switched before the editor is opened, so the form is built with Urdu texts from the start.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    AddInventoryScreen& s = open();
    pick("addInventoryItemType", "آئی ایم ای آئی سے ٹریک");
    EXPECT_EQ(s.bar()->titleLabel()->text(), "پراڈکٹ / آئٹم شامل کریں");
    // Two or more Latin letters in a row count as a word left in English; a single letter passes.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    QStringList english;
    // Collects every leftover before failing, with the name of its widget, so one run shows the
    // whole list. Parts that are hidden for this item type are skipped, and a drop-down is judged
    // only by the entry it shows.
    for (QWidget* w : s.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&s))
            continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text() + u' ' + b->toolTip();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            text = c->currentText();
        // Units are the shop's own data, and the currency keeps its letters.
        text.remove(QStringLiteral("Pcs")).remove(QStringLiteral("Rs"));
        if (latinWord.match(text).hasMatch())
            english << w->objectName() + QStringLiteral(": ") + text;
    }
    english.removeDuplicates();
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral("\n")).toStdString();
}

TEST_F(AddInventoryScreenTest, PicturesShowTheEditorWhole)
{
    const ProductModel soap = add("Lux Soap", 20);
    // Carries a barcode, serials and an expiry date, so its pictures show those parts of the
    // editor filled in.
    const ProductModel phone = add("Infinix Hot 40", 2, [](ProductModel& p) {
        p.itemType = ItemType::imei;
        p.barcode = "8961234567890";
        p.barcodeSymbology = BarcodeSymbology::ean13;
        p.imeiSerialsJson = R"(["356938035643809","356938035643817"])";
        p.expiryDate = QDateTime(QDate(2027, 3, 5), QTime(0, 0));
    });
    renderLooks(QStringLiteral("product_editor_new"), [] { return new AddInventoryScreen; }, {}, kWindowLooks);
    renderLooks(QStringLiteral("product_editor_imei"), [phone] { return new AddInventoryScreen(phone); }, {}, kWindowLooks);
    renderLooks(
        QStringLiteral("product_editor_variant_dialog"), [] { return new AddInventoryScreen; },
        [](QWidget& w) -> QWidget* {
            // Started without waiting, since the task ends only when the dialog closes and the
            // dialog has to be open for the picture. The dialog is then handed back as the widget
            // to show.
            startDetached(static_cast<AddInventoryScreen&>(w).addVariationDialog());
            test::settle();
            return findShown<AppDialog>("addVariantDialog");
        },
        kWindowLooks);
    // Comes after the English pictures, because the language applies to every editor built from
    // here on.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("product_editor_imei"), [phone] { return new AddInventoryScreen(phone); }, {}, urdu);
    Q_UNUSED(soap);
}

// The Urdu labels are longer than the English ones; at phone width they wrap, and the page never
// scrolls sideways (which the pictures' checks do not see inside a scrolling column).
TEST_F(AddInventoryScreenTest, AtPhoneWidthInUrduNoSectionIsWiderThanTheWindow)
{
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    // Set for the whole application and before the screen is built, so the sections are laid out
    // from right to left as an Urdu user sees them.
    qApp->setLayoutDirection(Qt::RightToLeft);
    // These three kinds each bring a section of their own: serials, variations and bundle rows.
    // The drafts are opened without being saved, as only the layout matters here.
    for (const ItemType kind : {ItemType::imei, ItemType::variation, ItemType::combo}) {
        ProductModel p = ProductNotifier::draft();
        p.name = "Infinix Hot 40";
        p.itemType = kind;
        p.barcode = "8961234567890";
        p.unitType = UnitType::dual;
        AddInventoryScreen& s = open(p, {}, 400);
        auto* area = s.findChild<QScrollArea*>();
        ASSERT_TRUE(area);
        // A scroll bar with a maximum of 0 has nowhere to go. The next check compares the widths
        // directly, so the contents must also fit the visible part of the area.
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "kind " << int(kind);
        EXPECT_LE(area->widget()->width(), area->viewport()->width());
    }
}

TEST_F(AddInventoryScreenTest, TheScanButtonsPutTheScannedCodeInPlace)
{
    AddInventoryScreen& s = open();
    type("addInventoryBarcode", "OLD-1");
    // Plays the user in front of the open scanner sheet: a code is typed and submitted, while null
    // closes the sheet without one. The titles are read first, because the sheet may be gone once
    // it is closed.
    const auto scanned = [](const char* code) {
        auto* sheet = findShown<QDialog>("barcodeScannerSheet");
        // A lambda that returns a value cannot use ASSERT, so the missing sheet is reported here
        // and the next check returns before the pointer is used.
        EXPECT_TRUE(sheet);
        if (!sheet)
            return QStringList();
        const QStringList titles{sheet->findChild<QLabel*>("scannerTitle")->text(), sheet->findChild<QLabel*>("scannerSubtitle")->text()};
        if (code) {
            sheet->findChild<QLineEdit*>("scannerManualField")->setText(QString::fromLatin1(code));
            sheet->findChild<QToolButton*>("scannerSubmitButton")->click();
        } else {
            sheet->reject();
        }
        return titles;
    };
    // The cast gives both entries of the list one type. The cancelled scan comes first, while the
    // field still holds OLD-1, and the submitted one then replaces that text.
    for (const char* code : {static_cast<const char*>(nullptr), "8964000000017"}) {
        QCoro::Task<> scanning = s.scanIntoBarcode();
        test::settle();
        EXPECT_EQ(scanned(code), QStringList({"Scan Product Barcode", "Point camera at item barcode or use USB scanner"}));
        test::run(std::move(scanning));
        EXPECT_EQ(s.values().barcode, code ? "8964000000017" : "OLD-1") << "a cancelled scan changes nothing";
    }

    pick("addInventoryItemType", "IMEI Tracked");
    // The same sheet with other titles; here the code becomes an entry in the list of serials and
    // leaves the barcode field alone.
    QCoro::Task<> serial = s.scanIntoSerials();
    test::settle();
    EXPECT_EQ(scanned("356938035643809"),
              QStringList({"Scan IMEI / Serial Number", "Supports EAN-13, UPC, Code 128, Code 39, QR & USB Scanners"}));
    test::run(std::move(serial));
    EXPECT_EQ(s.serialsSection()->serials(), QStringList({"356938035643809"}));
}

TEST_F(AddInventoryScreenTest, ThePlusButtonsAddAnEntryAndChooseIt)
{
    ASSERT_TRUE(test::run(itemAttributesProvider().addAttribute(AttributeType::category, QStringLiteral("Grocery"), std::nullopt)));
    ASSERT_TRUE(test::run(itemAttributesProvider().addAttribute(AttributeType::subCategory, QStringLiteral("Rice"), QStringLiteral("Grocery"))));
    AddInventoryScreen& s = open();
    // Rice was added with Grocery as its parent, so the category is picked before the
    // sub-category.
    pick("addInventoryCategory", "Grocery");
    pick("addInventorySubCategory", "Rice");
    EXPECT_EQ(s.choice("addInventoryCategory")->addButton()->toolTip(), "Add new Category");

    s.choice("addInventorySubCategory")->addButton()->click();
    test::settle();
    auto* dialog = findShown<AppDialog>("quickAddAttributeDialog");
    ASSERT_TRUE(dialog);
    auto* parent = dialog->findChild<QComboBox*>("quickAddParent");
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->currentText(), "Grocery") << "the chosen category goes along as the parent";
    dialog->findChild<QLineEdit*>("quickAddName")->setText("Pulses");
    dialog->findChild<KitButton*>("quickAddAdd")->click();
    // The click only starts the save, so the test waits until the form itself reports the new
    // entry as its choice.
    ASSERT_TRUE(test::waitUntil([&s] { return s.values().subCategoryName == QStringLiteral("Pulses"); }));
    EXPECT_EQ(shownIn("addInventorySubCategory"), "Pulses");

    s.choice("addInventoryCategory")->addButton()->click();
    test::settle();
    // Looked up again, since the earlier pointer belongs to the dialog that was closed after
    // adding Pulses.
    dialog = findShown<AppDialog>("quickAddAttributeDialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>("quickAddName")->setText("Beverages 2");
    dialog->findChild<KitButton*>("quickAddAdd")->click();
    ASSERT_TRUE(test::waitUntil([&s] { return s.values().categoryName == QStringLiteral("Beverages 2"); }));
    // Pulses was added under Grocery, so keeping it beside the new category would pair a
    // sub-category with a parent that is not its own.
    EXPECT_FALSE(s.values().subCategoryName) << "a new category clears the sub-category";

    s.findChild<QToolButton*>("addInventoryLists")->click();
    test::settle();
    auto* lists = findShown<QDialog>("stockAttributeManagerSheet");
    ASSERT_TRUE(lists) << "Lists opens the master lists";
    lists->reject();
    test::settle();
}

TEST_F(AddInventoryScreenTest, AValueTheListsDoNotHoldIsKeptUntilTheUserPicks)
{
    // Neither the unit nor the rack has been added to the lists, as can happen with a product that
    // is older than the lists or comes from elsewhere.
    const ProductModel gold = add("Gold Ring", 3, [](ProductModel& p) {
        p.saleUnit = "Tola";
        p.purchaseUnit = "Tola";
        p.rackLocation = "Locker 2";
    });
    AddInventoryScreen& s = open(gold);
    QComboBox* units = s.choice("addInventorySaleUnit")->combo();
    // The drop-down has to show something and falls back to its first entry, although the
    // product's unit is Tola. The stock label below still names Tola, so it follows the product
    // and not the box.
    EXPECT_EQ(units->currentIndex(), 0) << "the first unit shows";
    EXPECT_EQ(units->findText("Tola"), -1);
    EXPECT_EQ(shownIn("addInventoryRack"), "Unassigned");
    EXPECT_EQ(s.field("addInventoryStock")->params().label, "Current Stock (Tola)");
    // Saved without a pick. Taking the visible entries instead would change the unit to the first
    // in the list and lose the rack, so both must come through as they were.
    test::run(s.saveItem());
    const ProductModel saved = *productsProvider().productById(gold.id);
    EXPECT_EQ(saved.saleUnit, "Tola") << "the product's own unit is saved";
    EXPECT_EQ(saved.rackLocation, "Locker 2");
}

} // namespace
} // namespace tv
