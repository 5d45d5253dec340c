// The checkout review at "/cart_checkout": what an empty and a filled basket show, the bill's
// adjustments by the basket's one rule, the steppers and the line editor, the price tier, the
// three charge dialogs, the customer sheet with its quick add, parking the bill (and a park that
// fails), clearing, the hand-over to payment by the keyboard, and its pictures.
#include "features/pos/screens/cart_checkout_screen.h"
#include "features/pos/widgets/amount_or_percent_dialog.h"
#include "features/pos/widgets/checkout_customer_sheet.h"
#include "features/pos/widgets/checkout_line_delegate.h"
#include "features/pos/widgets/checkout_lines_model.h"
#include "features/pos/widgets/quick_add_customer_dialog.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/overflow_tool_row.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv::test {
namespace {

// The floating "CLEAR CART" sits over the line list on purpose.
constexpr LayoutAllowance kCheckoutAllowed[] = {{"checkoutClear", "overlap"}};

// Tests the checkout screen against the real basket, holds, customers, currency and router. open()
// puts the router on the wanted page and separately builds the screen inside the test window, so
// route checks read the router while text checks read the widget. Most tests fill the basket, open
// the screen, act through a button, the line list or the keyboard, and then compare the basket's
// state with what is shown. The basket and the currency outlive a test, so SetUp and TearDown
// empty the one and TearDown resets the other.
class CartCheckoutTest : public CounterCartTest {
protected:
    void SetUp() override
    {
        CounterCartTest::SetUp();
        cart().clearCart();
        // Waits for the customer store's first load, so a customer added by a test is not mixed up
        // with a list still arriving.
        ASSERT_TRUE(waitUntil([] { return !customersProvider().state().isLoading(); }));
    }
    void TearDown() override
    {
        // This is a plain pointer to a widget owned by the test window, so it is cleared here, not
        // deleted.
        screen = nullptr;
        cart().clearCart();
        // One test switches to US dollars; the expected amounts elsewhere are written for the
        // default currency.
        run(currencyProvider().setCurrency(CurrencyInfo::pkr()));
        CounterCartTest::TearDown();
    }

    // The screen as the counter's checkout button reaches it: "/pos", then "/cart_checkout".
    CartCheckoutScreen& open(int width = 1366, int height = 768, bool fromCounter = true)
    {
        // The router holds the location and the stack. With fromCounter the stack is "/pos" below
        // "/cart_checkout"; without it the checkout stands alone and has nothing to go back to.
        AppRouter& router = routerProvider();
        router.go(fromCounter ? QStringLiteral("/pos") : QStringLiteral("/cart_checkout"));
        if (fromCounter)
            startDetached(router.push(QStringLiteral("/cart_checkout")));
        settle();
        // The screen is placed in the window by hand; the layout without margins gives it exactly
        // the requested size.
        QWidget& w = window(width, height);
        auto* column = new QVBoxLayout(&w);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new CartCheckoutScreen(&w);
        column->addWidget(screen);
        settleLayout();
        return *screen;
    }

    // Two lines with a subtotal of 1000: two pieces of chai at 300 and four of rice at 100.
    void fillBasket()
    {
        cart().addProduct(product("chai", 300), 2);
        cart().addProduct(product("rice", 100, "Kg"), 4);
    }

    // Reads the model's roles rather than pixels, joined as avatar, name, price line, detail line
    // and quantity, so one string comparison covers a whole line.
    QStringList rows() const
    {
        QStringList out;
        const QAbstractItemModel* m = screen->lineList()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            out << i.data(CheckoutLinesModel::AvatarRole).toString() + " | " + i.data().toString() + " | "
                       + i.data(CheckoutLinesModel::UnitPriceLineRole).toString() + " | " + i.data(CheckoutLinesModel::DetailLineRole).toString()
                       + " | " + i.data(CheckoutLinesModel::QuantityRole).toString();
        }
        return out;
    }
    // The places on a line that a test can click; body stands for the name, which opens the
    // editor.
    enum class Part { minus, plus, body };
    void clickLine(int row, Part part)
    {
        QListView* list = screen->lineList();
        // The steppers are painted by the delegate and are not widgets, so their position comes
        // from the delegate's own layout. It is given the list's direction, so the points also fit
        // a mirrored list. visualRect is in viewport coordinates, hence the click goes to the
        // viewport.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const CheckoutLineDelegate::Layout l = CheckoutLineDelegate::layoutOf(rect, list->layoutDirection());
        const QPoint at = part == Part::minus ? l.minus.center() : part == Part::plus ? l.plus.center() : l.name.center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    QToolButton* action(const char* name) const { return find<QToolButton>(name); }
    void tap(const char* actionName)
    {
        QToolButton* a = action(actionName);
        // A failed ASSERT leaves just this helper: the test is marked as failed, but its next line
        // still runs.
        ASSERT_NE(a, nullptr) << actionName;
        a->click();
        settle();
    }
    bool shown(const char* name) const
    {
        QWidget* w = find<QWidget>(name);
        // isVisibleTo asks whether the widget is hidden inside the screen, whatever the state of
        // the window around it. A missing widget counts as not shown.
        return w && w->isVisibleTo(screen);
    }
    // The visible adjustment rows as "label = amount".
    QStringList adjustmentRows() const
    {
        QStringList out;
        // Each base name leads to three widgets, with "Row", "Label" and "Amount" added. Hidden
        // rows are left out, so the list also proves which adjustments are absent.
        for (const char* row : {"checkoutDiscount", "checkoutTax", "checkoutOther"}) {
            const QByteArray base(row);
            if (shown(base + "Row"))
                out << text(base + "Label") + " = " + text(base + "Amount");
        }
        return out;
    }
    // Totals have a space between symbol and amount; the price lines in rows() have none, so those
    // tests join the symbol by hand.
    QString rs(const char* amount) const { return symbol() + u' ' + QLatin1String(amount); }

    CartCheckoutScreen* screen = nullptr;
};

TEST_F(CartCheckoutTest, AnEmptyBasketShowsNothingToPayAndHoldAsksNothing)
{
    open();
    EXPECT_EQ(text("checkoutItemsCaption"), "Items Total");
    EXPECT_EQ(text("checkoutItemsTotal"), rs("0.00"));
    EXPECT_FALSE(shown("checkoutAdjustments")) << "no adjustment rows";
    EXPECT_EQ(text("checkoutGrandSymbol"), symbol());
    EXPECT_EQ(text("checkoutGrandTotal"), "0.00");
    EXPECT_FALSE(find<KitButton>("checkoutPayment")->isEnabled());
    EXPECT_EQ(text("checkoutSummary"), "0 Items / 0 units (RETAIL)");
    EXPECT_EQ(text("checkoutSummaryTotal"), "0.00");
    EXPECT_EQ(screen->lineList()->model()->rowCount(), 0);

    // With no lines, hold stops before its dialog opens, so no empty bill can be parked.
    tap("checkoutHoldAction");
    EXPECT_EQ(find<QDialog>("checkoutHoldDialog"), nullptr) << "not even a dialog";
    EXPECT_TRUE(posHoldsProvider().state().isEmpty());
    // A disabled button ignores click(), so the route has to stay on the checkout.
    find<KitButton>("checkoutPayment")->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/cart_checkout");
}

TEST_F(CartCheckoutTest, TheAdjustmentRowsFollowTheBasketsOneRule)
{
    // Each adjustment is a value plus a flag: true takes it as an amount of money, false as a
    // percentage.
    struct Case {
        const char* name;
        double discount;
        bool discountIsAmount;
        double tax;
        bool taxIsAmount;
        double other;
        bool otherIsAmount;
        QStringList rows;
        const char* grand;
    };
    const QString s = symbol();
    // The items come to 1000. A percent discount and percent charges are taken from the items, a
    // percent tax from what the discount leaves: with 100 off, 16% of 900 is 144, and the total is
    // 1044. In the charges case 10% of 1000 is both given and added, so the total returns to 1000.
    const Case cases[] = {
        {"12.5 % off", 12.5, false, 0, true, 0, true, {"Discount (12.5%) = - " + s + " 125.00"}, "875.00"},
        {"16 % tax after 100 off", 100, true, 16, false, 0, true, {"Discount = - " + s + " 100.00", "Tax (16%) = + " + s + " 144.00"}, "1044.00"},
        // Only what takes the bill to 0 is given, so the rows add up to the total shown.
        {"a discount larger than the rest", 1500, true, 0, true, 0, true, {"Discount = - " + s + " 1000.00"}, "0.00"},
        {"10 % other charges of the items", 10, false, 0, true, 10, false,
         {"Discount (10%) = - " + s + " 100.00", "Other Charges (10%) = + " + s + " 100.00"}, "1000.00"},
        {"amounts of tax and delivery", 0, false, 25, true, 40.5, true, {"Tax = + " + s + " 25.00", "Other Charges = + " + s + " 40.50"}, "1065.50"},
        {"a percent tax on nothing left", 1000, true, 16, false, 0, true, {"Discount = - " + s + " 1000.00", "Tax (16%) = + " + s + " 0.00"}, "0.00"},
    };
    fillBasket();
    open();
    // The same open screen is used throughout, so every case sets all three adjustments; otherwise
    // one case's tax would carry over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cart().setDiscount(c.discount, c.discountIsAmount);
        cart().setTax(c.tax, c.taxIsAmount);
        cart().setOtherCharges(c.other, c.otherIsAmount);
        settle();
        EXPECT_EQ(text("checkoutItemsTotal"), rs("1000.00"));
        EXPECT_TRUE(shown("checkoutAdjustments"));
        EXPECT_EQ(adjustmentRows(), c.rows);
        EXPECT_EQ(text("checkoutGrandTotal"), c.grand);
        // Compares the number behind the label as well, since the screen could show the right text
        // while its figures hold another value.
        EXPECT_EQ(screen->figures().grandTotal.toDouble(), QString::fromLatin1(c.grand).toDouble());
    }
    // A value of zero hides its row whether it is a percentage or an amount. The last case above
    // differs: its 16% tax is set, so the row stays although it comes to 0.00.
    cart().setDiscount(0, false);
    cart().setTax(0, true);
    cart().setOtherCharges(0, true);
    settle();
    EXPECT_FALSE(shown("checkoutAdjustments"));
    EXPECT_EQ(text("checkoutSummary"), "2 Items / 6 units (RETAIL)");
    EXPECT_TRUE(find<KitButton>("checkoutPayment")->isEnabled());
}

TEST_F(CartCheckoutTest, EachLineShowsItsPriceTotalDiscountSerialAndQuantity)
{
    const QString s = symbol();
    CartLineItem sugar;
    sugar.lineKey = sugar.productId = QStringLiteral("gone-sugar");
    sugar.name = QStringLiteral("sugar");
    sugar.quantity = 2.5;
    sugar.unitName = QStringLiteral("Kg");
    // 16'050 paisas are 160.50. For 2.5 Kg that makes 401.25, and 5% off leaves 381.1875, shown as
    // 381.19.
    sugar.retailUnitPrice = Money::fromPaisas(16'050);
    sugar.discount = 5;
    sugar.isDiscountPercent = true;
    CartLineItem phone;
    phone.lineKey = phone.productId = QStringLiteral("gone-phone");
    // The name is empty on purpose: the line still gets an avatar letter and an empty name field.
    phone.name = QString();
    phone.quantity = 1;
    phone.retailUnitPrice = Money::fromRupees(25'000);
    // No percent flag is set here, so 500 is money off: 25000 - 500 = 24500.
    phone.discount = 500;
    phone.imeiSerial = QStringLiteral("A3");
    // The basket holds no line under this key yet, and the update puts it in.
    cart().updateLineItem(sugar.lineKey, sugar);
    cart().updateLineItem(phone.lineKey, phone);
    open();
    // Neither product is in the catalogue: each line is priced from its own prices.
    EXPECT_EQ(rows(), (QStringList{"S | sugar | " + s + "160.50 / Kg  •  Sub: " + s + "381.19 | Disc: 5.0% | 2.50 Kg",
                                   "P |  | " + s + "25000 / Pcs  •  Sub: " + s + "24500 | Disc: 500.0 " + s + " • SN: A3 | 1 Pcs"}));
    // Units are added up across different measures: 2.5 + 1 = 3.50. A fractional sum shows two
    // decimals, while a whole one such as 6 shows none.
    EXPECT_EQ(text("checkoutSummary"), "2 Items / 3.50 units (RETAIL)");
}

TEST_F(CartCheckoutTest, StepsTakeOneAwayOrAddOneAndTheTierToggles)
{
    struct Case {
        const char* name;
        double quantity;
        Part part;
        // The quantity expected after the click; nullopt means that the line is gone.
        std::optional<double> left;
    };
    // Minus takes off a whole unit and keeps a real remainder: 1.5 leaves 0.5. From 1.0005 just
    // 0.0005 would remain, which counts as nothing, so the line goes instead of staying with a
    // quantity that rounds to zero.
    const Case cases[] = {
        {"- on 1 removes the line", 1, Part::minus, std::nullopt},
        {"- on 1.5 leaves 0.5", 1.5, Part::minus, 0.5},
        {"- on 1.0005 removes the line", 1.0005, Part::minus, std::nullopt},
        {"+ adds one", 2, Part::plus, 3},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen stays open across the cases, so the line under test has to be row 0 of a
        // basket emptied first.
        cart().clearCart();
        cart().addProduct(product("chai", 300), c.quantity);
        settle();
        clickLine(0, c.part);
        if (c.left) {
            // Guards the first() below, which needs a list that is not empty.
            ASSERT_EQ(cart().state().lines.size(), 1);
            EXPECT_DOUBLE_EQ(cart().state().lines.list().first().quantity, *c.left);
        } else {
            EXPECT_TRUE(cart().state().lines.isEmpty());
            EXPECT_EQ(screen->lineList()->model()->rowCount(), 0);
        }
    }

    // The button names the tier in force, not the one a click would switch to.
    EXPECT_EQ(action("checkoutTierAction")->text(), "Retail");
    tap("checkoutTierAction");
    EXPECT_EQ(cart().state().priceTier, "wholesale");
    EXPECT_EQ(action("checkoutTierAction")->text(), "Wholesale");
    EXPECT_TRUE(text("checkoutSummary").endsWith("(WHOLESALE)"));
    tap("checkoutTierAction");
    EXPECT_EQ(cart().state().priceTier, "retail");
}

TEST_F(CartCheckoutTest, OneChangedLineOfTwoHundredRepaintsOneRow)
{
    // Numbers are padded to three digits, item000 to item199, and added in order, so item150 sits
    // in row 150.
    for (int i = 0; i < 200; ++i)
        cart().addProduct(product(QStringLiteral("item%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), 10 + i), 1);
    open();
    ASSERT_EQ(screen->lineList()->model()->rowCount(), 200);
    // The spies start after the screen is open, so filling the list at first is not counted.
    QSignalSpy changed(screen->lineList()->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(screen->lineList()->model(), &QAbstractItemModel::modelReset);
    cart().incrementLine(QStringLiteral("item150"));
    settle();
    // A reset would redraw the list and lose its scroll position and selection, so a changed
    // quantity has to arrive as dataChanged.
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    // The two arguments are the first and last changed index; both being 150 means that no
    // neighbouring row was reported.
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 150);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 150);
    EXPECT_EQ(screen->lineList()->model()->index(150, 0).data(CheckoutLinesModel::QuantityRole).toString(), "2 Pcs");
    // 199 lines with one piece and one line with two make 201 units.
    EXPECT_EQ(text("checkoutSummary"), "200 Items / 201 units (RETAIL)");
}

TEST_F(CartCheckoutTest, TappingALineOpensTheEditorAndItsAnswerReplacesTheLine)
{
    fillBasket();
    open();
    // Row 1 is the rice, the second product added.
    clickLine(1, Part::body);
    auto* editor = waitForDialog("posCartItemEditorSheet");
    ASSERT_NE(editor, nullptr);
    auto* quantity = editor->findChild<LabeledField*>("lineEditorQuantity");
    // Selecting the old 4 first makes the typed 7 replace it; otherwise the field would hold both
    // digits.
    quantity->lineEdit()->selectAll();
    QTest::keyClicks(quantity->lineEdit(), "7");
    QTest::mouseClick(editor->findChild<QPushButton*>("lineEditorApply"), Qt::LeftButton);
    settle();
    ASSERT_EQ(cart().state().lines.size(), 2);
    EXPECT_EQ(cart().state().lines.list()[1].quantity, 7) << "the rice line, in its place";
    // 2 x 300 + 7 x 100 = 1300.
    EXPECT_EQ(text("checkoutItemsTotal"), rs("1300.00"));

    // A dismissed editor changes nothing; Enter on the focused line opens it from the keyboard.
    screen->lineList()->setFocus();
    // Enter acts on the current row, so focus alone is not enough; row 0 is made current
    // explicitly.
    screen->lineList()->setCurrentIndex(screen->lineList()->model()->index(0, 0));
    QTest::keyClick(screen->lineList(), Qt::Key_Return);
    editor = waitForDialog("posCartItemEditorSheet");
    ASSERT_NE(editor, nullptr);
    // Escape goes to whichever widget has the focus, which is now inside the editor and no longer
    // the list.
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(cart().state().lines.list()[0].quantity, 2);
}

TEST_F(CartCheckoutTest, TheChargeDialogsOpenWithTheBasketsValueAndTheirBasesAndSetIt)
{
    fillBasket();
    // The basket already holds a discount of 100 as money, so that dialog must open in amount mode
    // with "100", while the two unset charges open empty.
    cart().setDiscount(100, true);
    open();
    struct Case {
        const char* action;
        const char* title;
        QStringList quick;
        bool opensAsAmount;
        const char* opensWith;
        const char* typed;
        QString hint;
    };
    const QString s = symbol();
    // The tax converts against the items less the discount of 100; the others against the items.
    const Case cases[] = {
        {"checkoutTaxAction", "Tax", {"0%", "5%", "16%", "18%"}, true, "", "16", QStringLiteral("≈ ") + s + " 144.00"},
        {"checkoutOtherAction", "Other Charges", {"2%", "5%", "10%"}, true, "", "5", QStringLiteral("≈ ") + s + " 50.00"},
        {"checkoutDiscountAction", "Discount", {"5%", "10%", "15%", "16%"}, true, "100", "12.5", QStringLiteral("≈ ") + s + " 125.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        tap(c.action);
        auto* d = waitForDialog<AmountOrPercentDialog>("amountOrPercentDialog");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->findChild<QLabel*>("amountDialogTitle")->text(), c.title);
        QStringList quick;
        // The quick buttons are numbered from 0, and the loop ends at the first number with no
        // button, so an extra button would show up in the comparison.
        for (int i = 0; auto* b = d->findChild<QPushButton*>(QStringLiteral("amountDialogQuick%1").arg(i)); ++i)
            quick << b->text();
        EXPECT_EQ(quick, c.quick);
        EXPECT_EQ(d->isAmountMode(), c.opensAsAmount) << "the mode the basket holds";
        auto* field = d->findChild<QLineEdit*>("amountDialogField");
        EXPECT_EQ(field->text(), c.opensWith);
        // Percent, then the value: the hint converts against the dialog's base.
        QTest::mouseClick(d->findChild<QPushButton*>("amountDialogPercentMode"), Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(d->findChild<QLabel*>("amountDialogHint")->text(), c.hint);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    EXPECT_EQ(cart().state().tax, 16);
    // The flags are checked beside the values because 16 as a percentage and 16 as money differ by
    // the flag alone.
    EXPECT_FALSE(cart().state().isTaxAmount);
    EXPECT_EQ(cart().state().otherCharges, 5);
    EXPECT_FALSE(cart().state().isOtherChargesAmount);
    EXPECT_EQ(cart().state().discount, 12.5);
    EXPECT_FALSE(cart().state().isDiscountAmount);
    // The tax follows the new discount: 16% of 1000 - 125 = 875 gives 140, no longer the 144 of
    // the hint.
    EXPECT_EQ(adjustmentRows(), (QStringList{"Discount (12.5%) = - " + s + " 125.00", "Tax (16%) = + " + s + " 140.00",
                                             "Other Charges (5%) = + " + s + " 50.00"}));
    // 1000 - 125 + 140 + 50 = 1065.
    EXPECT_EQ(text("checkoutGrandTotal"), "1065.00");

    // A closed dialog changes nothing.
    tap("checkoutDiscountAction");
    auto* d = waitForDialog<AmountOrPercentDialog>("amountOrPercentDialog");
    QTest::keyClick(d->findChild<QLineEdit*>("amountDialogField"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(cart().state().discount, 12.5);
}

TEST_F(CartCheckoutTest, TheCustomerSheetPicksAStoredOrWalkInCustomerOrAddsOneOnTheSpot)
{
    // Fixed ids let the later checks tell this test's Sara from a second one with the same name.
    ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Ali Raza", .phone = "0300 1234567", .id = QStringLiteral("c-ali")})));
    ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Sara", .phone = "0321 4445566", .id = QStringLiteral("c-sara")})));
    fillBasket();
    open();

    tap("checkoutCustomerAction");
    auto* sheet = waitForDialog<CheckoutCustomerSheet>("checkoutCustomerSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(text("checkoutCustomerTitle"), "Select Customer");
    QListWidget* list = sheet->list();
    // Walk-in first, then the customers in the store's own order.
    QStringList expected{"Walk-in / Cash Customer"};
    QStringList ids;
    // The expected list is built from the store instead of being written out, so the test does not
    // depend on how customers are sorted. ids runs parallel to it, one place behind because of the
    // walk-in row.
    for (const CustomerModel& c : customersProvider().state().listOrEmpty()) {
        expected << c.name + "\n" + c.phoneNumber;
        ids << c.id.value_or(QString());
    }
    ASSERT_EQ(ids.size(), 2);
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->item(i)->text();
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(listed.contains("Ali Raza\n0300 1234567"));
    // The keyboard: down to the last customer, Enter.
    QTest::keyClick(list, Qt::Key_Down);
    // Two steps down from walk-in in row 0 reach row 2, the second of the two customers, hence
    // ids.last().
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    EXPECT_EQ(cart().state().customerId, ids.last());
    EXPECT_EQ(find<QDialog>("checkoutCustomerSheet"), nullptr) << "the sheet closes";

    tap("checkoutCustomerAction");
    sheet = waitForDialog<CheckoutCustomerSheet>("checkoutCustomerSheet");
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, sheet->list()->visualItemRect(sheet->list()->item(0)).center());
    settle();
    // Walk-in is stored as no customer id at all, not as an id of its own.
    EXPECT_FALSE(cart().state().customerId.has_value()) << "walk-in clears the customer";

    // A second "Sara": the one just added is picked, not the first of that name.
    tap("checkoutCustomerAction");
    sheet = waitForDialog<CheckoutCustomerSheet>("checkoutCustomerSheet");
    QTest::mouseClick(sheet->newButton(), Qt::LeftButton);
    auto* add = waitForDialog<QuickAddCustomerDialog>("quickAddCustomerDialog");
    ASSERT_NE(add, nullptr);
    // Just the name is typed; the mobile number is left alone, so the placeholder is stored, as
    // checked below.
    QTest::keyClicks(add->nameField()->lineEdit(), "Sara");
    QTest::mouseClick(add->confirmButton(), Qt::LeftButton);
    // The new customer is saved in the background, and the sheet under the dialog closes after
    // that, so the test waits for the sheet to go.
    waitUntil([this] { return find<QDialog>("checkoutCustomerSheet") == nullptr; });
    settle();
    ASSERT_TRUE(cart().state().customerId.has_value());
    EXPECT_NE(cart().state().customerId, "c-sara");
    const QList<CustomerModel> customers = customersProvider().state().listOrEmpty();
    // Searches by the basket's id. A search by name could stop at the older Sara and prove
    // nothing.
    const auto added = std::find_if(customers.begin(), customers.end(), [&](const CustomerModel& c) { return c.id == cart().state().customerId; });
    ASSERT_NE(added, customers.end()) << "the basket's customer is a stored one";
    EXPECT_EQ(added->name, "Sara");
    EXPECT_EQ(added->phoneNumber, QuickAddCustomerDialog::kPlaceholderMobile);

    // Cancelling the quick add leaves the sheet open for a choice.
    tap("checkoutCustomerAction");
    sheet = waitForDialog<CheckoutCustomerSheet>("checkoutCustomerSheet");
    QTest::mouseClick(sheet->newButton(), Qt::LeftButton);
    add = waitForDialog<QuickAddCustomerDialog>("quickAddCustomerDialog");
    QTest::mouseClick(add->cancelButton(), Qt::LeftButton);
    settle();
    // Cancelling closes the small dialog alone; the sheet below it is still the same object and
    // can be used.
    EXPECT_TRUE(sheet->isVisible());
    QTest::keyClick(sheet->list(), Qt::Key_Escape);
    settle();
}

TEST_F(CartCheckoutTest, HoldParksTheBasketWithItsFourAmountsThenClearsItAndLeaves)
{
    fillBasket();
    // The discount is money and the other two are percentages, so the parked bill shows whether
    // rates were turned into amounts.
    cart().setDiscount(100, true);
    cart().setTax(16, false);
    cart().setOtherCharges(5, false);
    cart().setCustomer(QStringLiteral("c-ali"));
    open();
    ASSERT_EQ(routerProvider().location(), "/cart_checkout");
    tap("checkoutHoldAction");
    auto* d = waitForDialog("checkoutHoldDialog");
    ASSERT_NE(d, nullptr);
    auto* note = d->findChild<QLineEdit*>("checkoutHoldNote");
    EXPECT_EQ(note->placeholderText(), "Optional note or customer name");
    EXPECT_TRUE(note->hasFocus());
    // The spaces around the note are typed on purpose; the stored note has to come out trimmed as
    // "Table 4".
    QTest::keyClicks(note, "  Table 4 ");
    QTest::keyClick(note, Qt::Key_Return);
    waitUntil([] { return !posHoldsProvider().state().isEmpty(); });
    settle();
    ASSERT_EQ(posHoldsProvider().state().size(), 1);
    const PosHeldBillModel& held = posHoldsProvider().state()[0];
    EXPECT_EQ(held.referenceNote, "Table 4");
    EXPECT_EQ(held.customerId, "c-ali");
    EXPECT_EQ(held.discount.toDouble(), 100);
    // Amounts are parked, not rates: 16% of 900 is 144, 5% of 1000 is 50, and 1000 - 100 + 144 +
    // 50 = 1094.
    EXPECT_EQ(held.taxAmount.toDouble(), 144);
    EXPECT_EQ(held.otherCharges.toDouble(), 50);
    EXPECT_EQ(held.totalAmount.toDouble(), 1094);
    EXPECT_TRUE(held.itemsJson.contains("chai") && held.itemsJson.contains("rice"));
    EXPECT_TRUE(cart().state().lines.isEmpty()) << "the basket is cleared";
    EXPECT_EQ(routerProvider().location(), "/pos") << "and the screen left";
    // One entry left means that the checkout was popped back to the counter, not that a second
    // "/pos" was put on top.
    EXPECT_EQ(routerProvider().stack().size(), 1);

    // Cancel parks nothing.
    fillBasket();
    settle();
    tap("checkoutHoldAction");
    d = waitForDialog("checkoutHoldDialog");
    QTest::mouseClick(d->findChild<QPushButton*>("checkoutHoldCancel"), Qt::LeftButton);
    settle();
    EXPECT_EQ(posHoldsProvider().state().size(), 1);
    EXPECT_EQ(cart().state().lines.size(), 2);
}

TEST_F(CartCheckoutTest, AParkThatFailsKeepsTheBasketAndTheScreenAndSaysSo)
{
    fillBasket();
    open();
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // With the table under another name the insert fails, while the rest of the database keeps
    // working.
    db.run("ALTER TABLE pos_held_bills RENAME TO pos_held_bills_away");
    tap("checkoutHoldAction");
    auto* d = waitForDialog("checkoutHoldDialog");
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->findChild<QPushButton*>("checkoutHoldPark"), Qt::LeftButton);
    // The wait ends with the first message shown, so no earlier message may be left over when the
    // test gets here.
    waitUntil([] { return !SnackBar::lastText().isEmpty(); });
    settle();
    // The table gets its name back before the checks, so a check that fails does not leave it
    // renamed.
    db.run("ALTER TABLE pos_held_bills_away RENAME TO pos_held_bills");
    EXPECT_EQ(SnackBar::lastText(), "The bill could not be parked. The basket is unchanged.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(cart().state().lines.size(), 2) << "the basket stays";
    EXPECT_EQ(routerProvider().location(), "/cart_checkout") << "and so does the screen";
    EXPECT_TRUE(posHoldsProvider().state().isEmpty());
}

TEST_F(CartCheckoutTest, ClearCartEmptiesTheBasketWithoutAQuestionAndLeaves)
{
    // Covers both ways out: popping back to the counter below, and going to "/pos" when the
    // checkout is the sole page.
    for (bool fromCounter : {true, false}) {
        SCOPED_TRACE(fromCounter ? "pushed from the counter" : "opened alone");
        fillBasket();
        // The tier and the discount are moved away from their defaults, so the checks show that
        // clearing resets the whole basket and not just its lines.
        cart().setPriceTier(QStringLiteral("wholesale"));
        cart().setDiscount(10, false);
        open(1366, 768, fromCounter);
        QTest::mouseClick(find<KitButton>("checkoutClear"), Qt::LeftButton);
        settle();
        EXPECT_EQ(host->findChild<QDialog*>(), nullptr) << "no question";
        EXPECT_TRUE(cart().state().lines.isEmpty());
        EXPECT_EQ(cart().state().priceTier, "retail");
        EXPECT_EQ(cart().state().discount, 0);
        EXPECT_EQ(routerProvider().location(), "/pos") << "to /pos when there is nothing to return to";
        EXPECT_EQ(routerProvider().stack().size(), 1);
    }
}

TEST_F(CartCheckoutTest, TheKeyboardReachesPaymentWhichTakesTheGrandTotal)
{
    fillBasket();
    // Half a rupee off gives 1000 - 0.5 = 999.5, so a total rounded to whole rupees on its way to
    // payment would be noticed.
    cart().setDiscount(0.5, true);
    open();
    screen->setFocus();
    // Tabs at most 40 times, so a button that cannot take the focus fails the test instead of
    // looping on.
    ASSERT_TRUE(tabTo("checkoutPayment", 40)) << "PAYMENT takes the keyboard's focus";
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(routerProvider().location(), "/pos_payment");
    const QVariant extra = routerProvider().stack().last().extra;
    EXPECT_EQ(extra.typeId(), QMetaType::Double) << "the grand total as a real number";
    EXPECT_DOUBLE_EQ(extra.toDouble(), 999.5);
}

// The basket's products are read by id from the file, not from a catalogue read whole: a line
// that carries no price of its own (the tea was added before it had one) is priced from the
// product as the file holds it, at either tier; the others from their own prices.
TEST_F(CartCheckoutTest, LinesArePricedFromTheirProductsInTheFileWithoutTheCatalogue)
{
    fillBasket();
    // The line goes in with price 0 before the product row exists, so its price can come from
    // nowhere but the file.
    cart().addProduct(product("tea", 0), 1);
    OfflineDatabase::instance().connection().run(
        "INSERT INTO products (id, business_id, name, selling_price, wholesale_price, sale_unit, stock_quantity, is_active) "
        "VALUES ('tea', ?, 'Tea', 320, 280, 'Pcs', 9, 1)",
        {kCartShopA});
    open();
    const QString s = symbol();
    // 600 + 400 + 320 = 1320. The product is read in the background, so the total is waited for.
    ASSERT_TRUE(waitUntil([&] { return text("checkoutItemsTotal") == s + " 1320.00"; })) << text("checkoutItemsTotal").toStdString();
    EXPECT_TRUE(rows().value(2).contains(s + "320 / Pcs")) << rows().value(2).toStdString();
    cart().setPriceTier(CartState::kWholesale);
    // Wholesale changes just the tea, from 320 to 280, which gives 1280; chai and rice keep the
    // prices on their lines.
    ASSERT_TRUE(waitUntil([&] { return text("checkoutItemsTotal") == s + " 1280.00"; })) << text("checkoutItemsTotal").toStdString();
    // The list still counts as loading because nothing asked for it; together with the two checks
    // below, this shows that pricing did not need the catalogue.
    EXPECT_TRUE(productsProvider().state().loading) << "the store's list was read";
    EXPECT_FALSE(productsProvider().listAsked());
    EXPECT_EQ(productsProvider().wholeReads(), 0);
}

TEST_F(CartCheckoutTest, TheScreenFollowsTheCurrency)
{
    fillBasket();
    open();
    run(currencyProvider().setCurrency(CurrencyInfo::fromCode(QStringLiteral("USD"))));
    ASSERT_EQ(currencyProvider().state().code(), "USD");
    settle();
    // The symbol changes and the number does not: 1000 stays 1000, as amounts are relabelled and
    // not converted.
    EXPECT_EQ(text("checkoutItemsTotal"), currencyProvider().state().symbol() + " 1000.00");
    EXPECT_EQ(text("checkoutGrandSymbol"), currencyProvider().state().symbol());
    EXPECT_TRUE(rows().value(0).contains(currencyProvider().state().symbol() + "300 / Pcs"));
}

TEST_F(CartCheckoutTest, PicturesShowTheScreenWholeAtEveryWidthAndMirroredInUrdu)
{
    fillBasket();
    cart().setDiscount(12.5, false);
    cart().setTax(16, false);
    cart().setOtherCharges(40, true);
    // Returns a new screen on each call, so one look does not inherit another's size or layout.
    const auto build = [] { return new CartCheckoutScreen; };
    renderLooks(QStringLiteral("cart_checkout"), build, {}, kWindowLooks, kCheckoutAllowed);
    chooseLanguage(QStringLiteral("ur"));
    const Look urdu[] = {{"ur_phone_urdu", false, true, 400, 800}, {"ur_desktop_urdu", false, true, 1366, 768}};
    renderLooks(QStringLiteral("cart_checkout"), build, {}, urdu, kCheckoutAllowed);

    // At phone width every action is still there, in the row or behind "more".
    CartCheckoutScreen phone;
    phone.resize(400, 800);
    phone.show();
    settleLayout();
    // Counts the actions in the row as a whole, including those that the narrow width moves behind
    // "more".
    EXPECT_EQ(phone.actions()->tools().size(), 6);
    EXPECT_EQ(phone.findChild<QLabel*>("checkoutItemsCaption")->text(), "اشیاء کا کل");
    EXPECT_EQ(phone.findChild<QPushButton*>("checkoutPayment")->text(), "ادائیگی");
    QStringList left;
    for (QString shownText : englishTextsShown(&phone)) {
        // The symbol, product names and units are data and stay as they are in any language, so
        // they are cut out before the rest is tested for English.
        for (const QString& typed : {symbol(), QStringLiteral("Chai"), QStringLiteral("Rice"), QStringLiteral("Kg"), QStringLiteral("Pcs")})
            shownText.remove(typed);
        if (stillEnglish(shownText))
            left << shownText;
    }
    EXPECT_EQ(left, QStringList()) << "nothing the screen itself says is left in English";
    // The language is shared by the whole test program, so it goes back to English for the tests
    // that compare English texts.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv::test
