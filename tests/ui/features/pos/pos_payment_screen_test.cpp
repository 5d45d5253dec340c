// The payment screen at "/pos_payment": the proceed button's labels and messages on each tab, the
// cash keypad and the physical keyboard, the hand-over to "/bill_preview" with its map and one bill
// number per checkout, the close button, the road from the checkout, and its pictures.
#include "app_main.h"
#include "features/pos/screens/pos_payment_screen.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/widgets/checkout_customer_sheet.h"
#include "features/pos/widgets/payment_draft.h"
#include "features/pos/widgets/payment_frame_tax.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv::test {
namespace {

// Text that can't be read as an amount gives a default Money instead of failing, so a typo in a
// literal shows up as a wrong amount in the check that uses it.
Money rupees(const char* amount)
{
    return Money::fromText(QString::fromLatin1(amount)).value_or(Money{});
}

// Most tests call open(), work the screen through the object names of its widgets, and then read
// either the draft or the router's stack. The screen that open() builds is not the router's own
// page: location() and the stack tell where the screen has sent the user, while find() and text()
// read the widgets in the test's window.
class PosPaymentScreenTest : public CounterCartTest {
protected:
    // The basket is emptied once the base fixture is up, so each test starts with no lines. A test
    // that needs to get past the empty-basket refusal calls fillBasket() first.
    void SetUp() override
    {
        CounterCartTest::SetUp();
        cart().clearCart();
    }
    void TearDown() override
    {
        // The pointer is dropped first, so that nothing reaches the screen through it during the
        // teardown. The cart is cleared while the base fixture is still standing.
        screen = nullptr;
        cart().clearCart();
        CounterCartTest::TearDown();
    }

    // The screen as the checkout's "PAYMENT" reaches it: "/cart_checkout", then "/pos_payment".
    POSPaymentScreen& open(Money total, int width = 1366, int height = 768)
    {
        AppRouter& router = routerProvider();
        // go() replaces the whole stack and push() adds to it, so there are exactly two pages
        // after this, whatever an earlier open() left behind. The close button then has a checkout
        // to pop back to.
        router.go(QStringLiteral("/cart_checkout"));
        // The push is started without waiting for its result, because the test has to go on while
        // the payment page is open. The total travels with the route as a double.
        startDetached(router.push(QStringLiteral("/pos_payment"), QVariant(total.toDouble())));
        settle();
        QWidget& w = window(width, height);
        auto* column = new QVBoxLayout(&w);
        column->setContentsMargins(0, 0, 0, 0);
        // The window is the parent and owns the screen; the fixture only keeps a pointer to the
        // latest one. A test that calls open() again must read everything through the new screen.
        screen = new POSPaymentScreen(total, &w);
        column->addWidget(screen);
        settleLayout();
        return *screen;
    }
    // Two lines of 1000 in all: two chai at 300 and four rice at 100.
    void fillBasket()
    {
        cart().addProduct(product("chai", 300), 2);
        cart().addProduct(product("rice", 100, "Kg"), 4);
    }

    // Edits the draft directly, without going through the tabs or keys. Edits add up: whatever the
    // function doesn't touch keeps its value from before.
    void change(const std::function<void(PaymentChoice&)>& edit) { screen->draft()->change(edit); }
    QString entered() const { return screen->draft()->choice().enteredAmount; }
    QString proceedLabel() const { return find<QPushButton>("paymentProceed")->text(); }
    // ASSERT_NE leaves only this helper, not the test that called it. A missing button is reported
    // by its name here, and the test's next lines still run.
    void click(const char* name)
    {
        auto* b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
        settle();
    }
    // A key pressed on the physical keyboard, where the focus is (the window when nowhere).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The target is looked up at each press, because an earlier key or click may have moved
        // the focus.
        QWidget* target = focused() ? focused() : host.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    QString rs(Money amount) const { return symbol() + u' ' + CurrencyNotifier::amountText(amount); }
    // Counts through the whole stack, not just the top page, so a bill handed over twice shows as
    // 2 even though the location would look the same.
    int previews() const
    {
        int n = 0;
        for (const PageEntry& e : routerProvider().stack())
            n += e.location == QLatin1String("/bill_preview");
        return n;
    }
    // Reads the map of whichever page is on top, and needs a stack that isn't empty. Wait for the
    // preview before calling it, or the map belongs to another page.
    QVariantMap pushedBill() const { return routerProvider().stack().last().extra.toMap(); }

    static CustomerModel customer(const char* name)
    {
        CustomerModel c;
        c.id = QStringLiteral("a1000000-0000-4000-8000-0000000000c1");
        c.name = QLatin1String(name);
        c.phoneNumber = QStringLiteral("03001234567");
        return c;
    }
    static SupplierModel supplier(const char* name)
    {
        SupplierModel s;
        s.id = QStringLiteral("a1000000-0000-4000-8000-0000000000s1");
        s.name = QLatin1String(name);
        return s;
    }
    static BankAccountModel bank(const char* name)
    {
        BankAccountModel b;
        b.id = QStringLiteral("a1000000-0000-4000-8000-0000000000b1");
        b.bankName = QLatin1String(name);
        b.accountNumber = QStringLiteral("0123");
        return b;
    }

    // Null until open() sets it, so change(), entered() and the other helpers that read the draft
    // need open() first.
    POSPaymentScreen* screen = nullptr;
};

TEST_F(PosPaymentScreenTest, TheProceedButtonSaysWhatEachTabStillNeedsAndATapExplainsIt)
{
    // One step in a chain rather than a case of its own: choose changes the draft that the step
    // before left.
    struct Case {
        const char* name;
        std::function<void(PaymentChoice&)> choose;
        QString label;
        QString message; // empty: ready
        // Compared only when there is a message, so the cases that are ready leave it at its
        // default.
        SnackKind kind = SnackKind::info;
    };
    open(Money::fromRupees(1000));
    const QString sym = symbol();
    // The order matters, since the draft isn't reset between cases. "cash, 999.99" sets only the
    // amount and relies on the first case for the cash tab; "cash, change" types 1500 against 1000
    // and so gives 500.00 back.
    const Case cases[] = {
        {"cash, nothing typed", [](PaymentChoice& c) { c.tab = PaymentTab::cash; }, "INVALID AMOUNT",
         "Invalid amount! Amount must be at least " + sym + " 1000.00", SnackKind::error},
        {"cash, 999.99", [](PaymentChoice& c) { c.enteredAmount = "999.99"; }, "INVALID AMOUNT",
         "Invalid amount! Amount must be at least " + sym + " 1000.00", SnackKind::error},
        {"cash, exact", [](PaymentChoice& c) { c.enteredAmount = "1000"; }, "PROCEED TO SLIP", {}},
        {"cash, change", [](PaymentChoice& c) { c.enteredAmount = "1500"; }, "PROCEED TO SLIP (Change: " + sym + " 500.00)", {}},
        {"bank, no account", [](PaymentChoice& c) { c.tab = PaymentTab::bank; }, "SELECT A BANK / WALLET ACCOUNT",
         "Please select a Bank or Mobile Wallet account to receive payment", SnackKind::warning},
        {"bank, account", [](PaymentChoice& c) { c.bank = bank("Sample Bank"); }, "PROCEED TO SLIP (Bank Transfer: Sample Bank)", {}},
        {"credit, no party",
         [](PaymentChoice& c) {
             c.tab = PaymentTab::credit;
             // Removes the bank of the case before. The later "partial, into no bank" case needs
             // this too, because it expects the screen to ask for an account.
             c.bank.reset();
         },
         "SELECT CUSTOMER / SUPPLIER", "Please select a Customer or Supplier from the list above to credit the amount", SnackKind::warning},
        {"credit, supplier", [](PaymentChoice& c) { c.supplier = supplier("Khalid Traders"); }, "PROCEED TO SLIP (Credit: Khalid Traders)", {}},
        {"partial, no party",
         [](PaymentChoice& c) {
             c.tab = PaymentTab::partial;
             // With the supplier gone and no customer set yet, the partial tab has no party at
             // all, and it asks for a customer.
             c.supplier.reset();
         },
         "SELECT CUSTOMER FOR BALANCE", "Please select a Customer to attach remaining balance", SnackKind::warning},
        {"partial, all paid",
         [](PaymentChoice& c) {
             c.customer = customer("Ali Raza");
             // Paying 1000 of 1000 leaves no balance to carry, so it is refused. The upper limit
             // in the message is one rupee below the total: 1000 - 1 = 999.
             c.partialAmount = "1000";
         },
         "ENTER VALID PARTIAL AMOUNT", "Paid amount must be between 1 and 999", SnackKind::error},
        {"partial, not a number", [](PaymentChoice& c) { c.partialAmount = "abc"; }, "ENTER VALID PARTIAL AMOUNT",
         "Paid amount must be between 1 and 999", SnackKind::error},
        {"partial, into no bank",
         [](PaymentChoice& c) {
             c.partialAmount = "400";
             // 400 is a valid part of 1000, so the only thing still lacking is the bank that the
             // credit case cleared.
             c.partialAccount = PaymentChoice::kBankAccount;
         },
         "SELECT BANK ACCOUNT", "Please select a Bank account for the paid portion", SnackKind::warning},
        {"partial, part in cash", [](PaymentChoice& c) {
             c.partialAccount = PaymentChoice::kCashAccount;
             // The spaces around the number are deliberate: the amount must still read as 400.50,
             // which leaves 1000 - 400.50 = 599.50 due.
             c.partialAmount = " 400.50 ";
         },
         "PROCEED TO SLIP (Paid: " + sym + " 400.50 • Due: " + sym + " 599.50)", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        change(k.choose);
        settle();
        EXPECT_EQ(proceedLabel(), k.label);
        auto* proceed = find<KitButton>("paymentProceed");
        EXPECT_EQ(proceed->kind(), k.message.isEmpty() ? ButtonKind::filled : ButtonKind::outlined) << "a button not ready looks flat";
        // Cases that are ready aren't tapped. The basket is empty in this test, so a tap would end
        // in the empty-basket refusal and not in a preview.
        if (k.message.isEmpty())
            continue;
        // The first two cases expect the same message, so without this the second could pass on
        // the text left by the first.
        SnackBar::clearLast();
        EXPECT_TRUE(proceed->isEnabled()) << "a button not ready still answers a tap";
        // The basket is empty here as well, so this also shows that the message about the payment
        // comes before the one about the basket.
        click("paymentProceed");
        EXPECT_EQ(SnackBar::lastText(), k.message);
        EXPECT_EQ(SnackBar::lastKind(), k.kind);
        EXPECT_EQ(routerProvider().location(), "/pos_payment") << "nothing is handed on";
    }
}

TEST_F(PosPaymentScreenTest, TheHeaderShowsTheTotalAndTheExactTotalLinkOnlyOnCash)
{
    open(rupees("1093.50"));
    EXPECT_EQ(text("paymentGrandTotal"), "1093.50");
    EXPECT_EQ(text("paymentNetCaption"), "Net Amount");
    EXPECT_TRUE(find<QWidget>("paymentExactTotal")->isVisible());
    // The exact-total link and the bill total take turns: the link shows on cash, and the bill
    // total on the bank tab.
    EXPECT_FALSE(find<QWidget>("paymentBillTotal")->isVisible());
    EXPECT_EQ(find<QToolButton>("paymentTabCash")->text(), "Cash");
    EXPECT_TRUE(find<QToolButton>("paymentTabCash")->isChecked());
    click("paymentTabBank");
    EXPECT_EQ(screen->draft()->choice().tab, PaymentTab::bank);
    EXPECT_FALSE(find<QWidget>("paymentExactTotal")->isVisible());
    EXPECT_EQ(text("paymentBillTotal"), "Bill Total: " + rs(rupees("1093.50")));
    EXPECT_EQ(find<QWidget>("paymentCashTab"), nullptr) << "a tab exists while it is selected";
    // Goes through the remaining tabs and ends on cash, so the next check sees the cash tab there
    // again after it had gone.
    for (const char* tab : {"paymentTabCredit", "paymentTabPartial", "paymentTabCash"})
        click(tab);
    EXPECT_NE(find<QWidget>("paymentCashTab"), nullptr);
    EXPECT_EQ(find<QToolButton>("paymentTabBank")->text(), "Bank / Digital");
    EXPECT_EQ(find<QToolButton>("paymentTabPartial")->text(), "Partial");
}

TEST_F(PosPaymentScreenTest, TheKeypadTypesByItsRules)
{
    struct Case {
        const char* name;
        QStringList taps;
        QString entered;
    };
    // The entry is edited as text. Point, 5, point gives "0.", then "0.5", and the second point is
    // dropped. 2, 5 and the quick 1000 give "25" and then "1000", because a quick amount replaces
    // the entry and isn't appended to it. Backspace turns a single digit into "0" but leaves an
    // empty entry empty.
    const Case cases[] = {
        {"a leading point", {"paymentKeyPoint"}, "0."},
        {"a second point", {"paymentKeyPoint", "paymentKey5", "paymentKeyPoint"}, "0.5"},
        {"a digit replaces a lone zero", {"paymentKey0", "paymentKey5"}, "5"},
        {"a zero after a digit", {"paymentKey5", "paymentKey0"}, "50"},
        {"backspace on one digit", {"paymentKey5", "paymentKeyBackspace"}, "0"},
        {"backspace on zero", {"paymentKey0", "paymentKeyBackspace"}, "0"},
        {"backspace on nothing", {"paymentKeyBackspace"}, ""},
        {"clear", {"paymentKey7", "paymentKeyClear"}, "0"},
        {"a quick amount replaces", {"paymentKey2", "paymentKey5", "paymentQuick1000"}, "1000"},
        {"the other quick amounts", {"paymentQuick500", "paymentQuick100", "paymentQuick50", "paymentQuick20"}, "20"},
        {"digits on", {"paymentKey1", "paymentKey2", "paymentKey3", "paymentKey4", "paymentKey6", "paymentKey8", "paymentKey9"}, "1234689"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new screen for each case brings a new draft, so every row starts with nothing typed.
        open(Money::fromRupees(100));
        // The bytes made by toLatin1() live until the end of the whole call, so click() may use
        // the pointer, also in its failure message. Storing constData() in a variable first would
        // leave it dangling.
        for (const QString& tap : k.taps)
            click(tap.toLatin1().constData());
        EXPECT_EQ(entered(), k.entered);
        // A currency symbol that already ends in a point doesn't get a second one: "Rs." would
        // give "Rs. 0", and a symbol without a point has one added.
        const QString point = symbol().endsWith(u'.') ? QString() : QStringLiteral(".");
        // An empty entry is displayed as 0 while the draft still holds an empty text, so the label
        // alone can't tell the two apart.
        EXPECT_EQ(text("paymentCashAmount"), symbol() + point + " " + (k.entered.isEmpty() ? QStringLiteral("0") : k.entered));
    }
    // The thousands comma belongs to the label only; the table above shows that the key enters
    // plain 1000.
    EXPECT_EQ(find<QPushButton>("paymentQuick1000")->text(), "1,000");
}

TEST_F(PosPaymentScreenTest, TheStripShowsTheChangeOrWhatIsShortAndTheExactTotalIsWhole)
{
    open(rupees("1234.40"));
    EXPECT_FALSE(find<QWidget>("paymentCashStrip")->isVisible()) << "nothing typed, no strip";
    // The link enters the total rounded to whole rupees. 1234.40 becomes 1234, which is 0.40 short
    // and can't proceed; 1234.60 further down becomes 1235, which gives 0.40 back.
    click("paymentExactTotal");
    EXPECT_EQ(entered(), "1234");
    EXPECT_TRUE(find<QWidget>("paymentCashStrip")->isVisible());
    EXPECT_EQ(text("paymentCashStripLabel"), "Amount is less than total. Need " + rs(rupees("0.40")) + " more.");
    EXPECT_EQ(proceedLabel(), "INVALID AMOUNT");

    open(rupees("1234.60"));
    click("paymentExactTotal");
    EXPECT_EQ(entered(), "1235");
    EXPECT_EQ(text("paymentCashStripLabel"), "Change to return:");
    EXPECT_EQ(text("paymentCashStripAmount"), rs(rupees("0.40")));
    EXPECT_EQ(proceedLabel(), "PROCEED TO SLIP (Change: " + rs(rupees("0.40")) + ")");

    // Typed exactly: no strip.
    open(Money::fromRupees(100));
    for (const char* key : {"paymentKey1", "paymentKey0", "paymentKey0"})
        click(key);
    EXPECT_FALSE(find<QWidget>("paymentCashStrip")->isVisible());
}

TEST_F(PosPaymentScreenTest, ThePhysicalKeyboardTypesOnTheCashTabOnly)
{
    open(Money::fromRupees(100));
    // Puts the focus on the window itself, so that the first keys don't start out in some other
    // widget.
    host->setFocus();
    press(Qt::Key_1);
    press(Qt::Key_5);
    press(Qt::Key_Period);
    press(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(entered(), "15.5") << "digits and the point of both rows reach the keypad";
    press(Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(entered(), "15.5") << "a second point, from the numeric keypad, is ignored";
    press(Qt::Key_Backspace);
    EXPECT_EQ(entered(), "15.");
    press(Qt::Key_Delete);
    EXPECT_EQ(entered(), "0");
    // Delete has just left "0", so a digit is typed first; otherwise the check after Escape would
    // hold even if Escape did nothing.
    press(Qt::Key_7);
    press(Qt::Key_Escape);
    EXPECT_EQ(entered(), "0");
    press(Qt::Key_A);
    EXPECT_EQ(entered(), "0") << "other keys are not the keypad's";

    // A held key counts once.
    change([](PaymentChoice& c) { c.enteredAmount.clear(); });
    QWidget* target = focused() ? focused() : host.get();
    // The first event is the real press and the next three are marked as auto-repeat, so the entry
    // must be 5 and not 5555.
    for (bool repeat : {false, true, true, true}) {
        // The event is built by hand because QTest::keyClick has no way to mark a key as
        // repeating.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), repeat);
        QApplication::sendEvent(target, &down);
    }
    EXPECT_EQ(entered(), "5");

    // In a text field the keys are the field's.
    auto* field = new QLineEdit(host.get());
    field->show();
    field->setFocus();
    settle();
    press(Qt::Key_9);
    EXPECT_EQ(field->text(), "9");
    EXPECT_EQ(entered(), "5");
    // The focused field has to go and the window has to take the focus back, or the next keys
    // would have nowhere definite to land.
    delete field;
    host->setFocus();

    // A dialog over the page has the keys.
    auto* dialog = new AppDialog(QStringLiteral("Note"), screen);
    // open() returns at once, unlike exec(), so the test can press a key while the dialog is
    // showing.
    dialog->open();
    settle();
    press(Qt::Key_9);
    EXPECT_EQ(entered(), "5");
    dialog->reject();
    settle();
    delete dialog;
    host->setFocus();
    press(Qt::Key_9);
    EXPECT_EQ(entered(), "59") << "the keys come back when the dialog closes";

    // On another tab nothing reaches the keypad.
    click("paymentTabBank");
    host->setFocus();
    press(Qt::Key_9);
    press(Qt::Key_Backspace);
    EXPECT_EQ(entered(), "59");
    click("paymentTabCash");
    EXPECT_EQ(text("paymentCashAmount").endsWith(" 59"), true) << "the amount survives the tab switch";
}

TEST_F(PosPaymentScreenTest, EnterProceedsOnlyWhenTheCashCoversTheBillAndOnceWhenPressedTwice)
{
    // The basket only has to hold something. Its lines come to 1000 while the screen opens for
    // 100, because the screen goes by the total it is given.
    fillBasket();
    open(Money::fromRupees(100));
    host->setFocus();
    // Leaves an entered "0", which is short of 100. In a bill of zero, by contrast, nothing typed
    // is enough to proceed.
    click("paymentKeyClear");
    press(Qt::Key_Return);
    EXPECT_EQ(routerProvider().location(), "/pos_payment") << "0 is short of 100: Enter does nothing";
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "and says nothing";

    for (Qt::Key k : {Qt::Key_1, Qt::Key_0, Qt::Key_0})
        press(k);
    // Two Enters in a row, before the first proceed has finished.
    QWidget* target = focused() ? focused() : host.get();
    // keyClick is called directly because press() would settle in between and let the first
    // proceed finish. The pair also covers both Enter keys, the numeric keypad's and the main one.
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(target, Qt::Key_Return);
    settle();
    waitUntil([this] { return previews() > 0; });
    // Settling once more after the first preview gives a second one time to arrive, so that the
    // count below would catch it.
    settle();
    EXPECT_EQ(previews(), 1) << "one bill preview";
    EXPECT_EQ(routerProvider().location(), "/bill_preview");
    // The page above the payment screen has the keys now.
    press(Qt::Key_9);
    EXPECT_EQ(entered(), "100");
}

TEST_F(PosPaymentScreenTest, ABillOfZeroProceedsWithNothingTyped)
{
    fillBasket();
    open(Money{});
    host->setFocus();
    EXPECT_EQ(proceedLabel(), "PROCEED TO SLIP");
    press(Qt::Key_Return);
    waitUntil([this] { return previews() > 0; });
    EXPECT_EQ(routerProvider().location(), "/bill_preview");
    EXPECT_EQ(pushedBill().value("receivedAmount").toDouble(), 0.0) << "nothing typed counts as the total";
}

TEST_F(PosPaymentScreenTest, ACashSaleWithChangeHandsThePreviewItsBill)
{
    fillBasket();
    open(Money::fromRupees(1000));
    // Read before proceeding. Asking for the next number doesn't use it up, so the bill must carry
    // this same one.
    const QString expectedNumber = run(invoicesProvider().nextBillNumber());
    ASSERT_FALSE(expectedNumber.isEmpty());
    for (const char* key : {"paymentKey1", "paymentKey5", "paymentKey0", "paymentKey0"})
        click(key);
    EXPECT_EQ(proceedLabel(), "PROCEED TO SLIP (Change: " + rs(Money::fromRupees(500)) + ")");
    click("paymentProceed");
    ASSERT_TRUE(waitUntil([this] { return previews() == 1; }));
    const QVariantMap bill = pushedBill();
    EXPECT_EQ(bill.value("billNo").toString(), expectedNumber) << "this counter's own sequence, not the clock's digits";
    EXPECT_EQ(bill.value("paymentMethod").toString(), "Cash");
    EXPECT_EQ(bill.value("partyName").toString(), "Walk-in / Cash Customer");
    // Holds both when the key is absent and when it is there with a null value; a walk-in sale may
    // have either.
    EXPECT_FALSE(bill.value("customerId").isValid() && !bill.value("customerId").isNull());
    EXPECT_DOUBLE_EQ(bill.value("total").toDouble(), 1000);
    // The paid amount stops at the bill's total, while the received amount is what the customer
    // handed over: 1500 received, 1000 paid, 500 change.
    EXPECT_DOUBLE_EQ(bill.value("paidAmount").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(bill.value("receivedAmount").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(bill.value("changeAmount").toDouble(), 500);
    EXPECT_DOUBLE_EQ(bill.value("remainingBalance").toDouble(), 0);
    EXPECT_EQ(bill.value("invoiceMode").toString(), "normal") << "no tax-authority module: a normal bill";
    EXPECT_EQ(bill.value("date").toDateTime(), screen->draft()->billDate());
    const QVariantList items = bill.value("items").toList();
    // The size is asserted before the list is indexed. The items come in the order they were
    // added, chai and then rice.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].value<TransactionItem>().name, "Chai");
    EXPECT_DOUBLE_EQ(items[1].value<TransactionItem>().quantity, 4);
    EXPECT_FALSE(screen->isProcessing());
}

TEST_F(PosPaymentScreenTest, ProceedingAgainAfterThePreviewKeepsTheBillsNumber)
{
    fillBasket();
    open(Money::fromRupees(1000));
    click("paymentQuick1000");
    click("paymentProceed");
    ASSERT_TRUE(waitUntil([this] { return previews() == 1; }));
    const QString first = pushedBill().value("billNo").toString();
    const QString firstId = pushedBill().value("invoiceId").toString();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(firstId.isEmpty());

    // Back from the preview; meanwhile the counter's sequence has moved on.
    routerProvider().pop();
    settle();
    // A separate sale is stored straight through the provider, without touching the open payment
    // screen or its draft.
    NewSale sale;
    SaleLine line;
    line.productName = QStringLiteral("Chai");
    line.quantity = 1;
    line.unitPrice = Money::fromRupees(150);
    sale.items = {line};
    // All three amounts are the same 150, so this sale is fully paid and leaves no balance.
    sale.totalAmount = sale.subtotal = sale.paidAmount = Money::fromRupees(150);
    ASSERT_TRUE(run(invoicesProvider().createInvoice(sale)));
    // Checks the premise: if the sequence hadn't moved, getting the same number again would prove
    // nothing about the checkout keeping it.
    ASSERT_NE(run(invoicesProvider().nextBillNumber()), first);

    click("paymentProceed");
    // The pop took the first preview off the stack, so a count of 1 here can only come from the
    // second proceed.
    ASSERT_TRUE(waitUntil([this] { return previews() == 1 && routerProvider().location() == "/bill_preview"; }));
    EXPECT_EQ(pushedBill().value("billNo").toString(), first) << "one checkout, one bill number";
    EXPECT_EQ(pushedBill().value("invoiceId").toString(), firstId)
        << "one checkout, one bill: every preview stores it (and the tax authority knows it) under one id";
}

// A tax-authority module as it will join the screen: its strip under the header, its stamp on the bill.
class FakeTaxAuthority : public PaymentTaxAuthority {
public:
    QWidget* buildStrip(PaymentDraft*, QWidget* parent) override
    {
        // The strip is a child of the parent passed in, so it is deleted along with it and needs
        // no owner here.
        auto* strip = new QLabel(QStringLiteral("1234"), parent);
        strip->setObjectName("fakeTaxStrip");
        return strip;
    }
    // The bill is taken by value, so the coroutine works on its own copy; the stamped fields reach
    // the caller only through the returned map.
    QCoro::Task<QVariantMap> stamp(QVariantMap bill, QPointer<QWidget>) override
    {
        // insert() replaces a value already stored under the key, so the mode becomes "fbr"
        // whatever it was before.
        bill.insert(QStringLiteral("invoiceMode"), QStringLiteral("fbr"));
        bill.insert(QStringLiteral("fbrStatus"), QStringLiteral("accepted"));
        co_return bill;
    }
};

TEST_F(PosPaymentScreenTest, WithoutATaxModuleEveryBillIsNormalAndAnInstalledOneStampsIt)
{
    fillBasket();
    open(Money::fromRupees(1000));
    EXPECT_EQ(find<QWidget>("fakeTaxStrip"), nullptr);
    click("paymentQuick1000");
    click("paymentProceed");
    ASSERT_TRUE(waitUntil([this] { return previews() == 1; }));
    EXPECT_EQ(pushedBill().value("invoiceMode").toString(), "normal");
    EXPECT_TRUE(pushedBill().value("fbrStatus").isNull());

    // Installed before the second open(), because the strip is looked for as soon as that screen
    // stands. What is handed over is a function that makes the module, not the module itself.
    installPaymentTaxAuthority([] { return std::make_unique<FakeTaxAuthority>(); });
    // The guard runs even when an ASSERT leaves the test early. Without it the fake would stay
    // installed and stamp the bills of the tests that follow.
    const auto uninstall = qScopeGuard([] { installPaymentTaxAuthority({}); });
    open(Money::fromRupees(1000));
    EXPECT_NE(find<QWidget>("fakeTaxStrip"), nullptr);
    click("paymentQuick1000");
    click("paymentProceed");
    // open() has reset the stack, so the count starts from zero again. Waiting for the mode as
    // well makes sure that it is the stamped bill being read.
    ASSERT_TRUE(waitUntil([this] { return previews() == 1 && pushedBill().value("invoiceMode") == "fbr"; }));
    EXPECT_EQ(pushedBill().value("fbrStatus").toString(), "accepted");
}

TEST_F(PosPaymentScreenTest, AnEmptyBasketIsRefusedWhateverTheTab)
{
    open(Money::fromRupees(100));
    // The cash covers the total exactly, so the empty basket is the only thing left to refuse.
    click("paymentQuick100");
    click("paymentProceed");
    EXPECT_EQ(SnackBar::lastText(), "Cart is empty. Please add items to sale.");
    EXPECT_EQ(routerProvider().location(), "/pos_payment");
    EXPECT_FALSE(screen->isProcessing());
    change([](PaymentChoice& c) {
        c.tab = PaymentTab::credit;
        c.customer = customer("Ali Raza");
    });
    // The same text is expected again, so the first refusal has to be cleared before the second
    // tap.
    SnackBar::clearLast();
    click("paymentProceed");
    EXPECT_EQ(SnackBar::lastText(), "Cart is empty. Please add items to sale.");
}

TEST_F(PosPaymentScreenTest, CloseGoesBackOrToTheCheckout)
{
    open(Money::fromRupees(100));
    click("paymentClose");
    EXPECT_EQ(routerProvider().location(), "/cart_checkout") << "popped back to the checkout";
    EXPECT_EQ(routerProvider().stack().size(), 1);

    // go() leaves the payment page alone on the stack. The screen built above is still in the
    // window, and its close button must now find the checkout without popping.
    routerProvider().go(QStringLiteral("/pos_payment"), 100.0);
    settle();
    ASSERT_FALSE(routerProvider().canPop());
    click("paymentClose");
    EXPECT_EQ(routerProvider().location(), "/cart_checkout") << "nothing to pop: the checkout";
}

TEST_F(PosPaymentScreenTest, CheckoutsPaymentOpensThisScreenWithTheGrandTotal)
{
    registerPages();
    fillBasket();
    // Takes half a rupee off, not half a percent: 1000 - 0.50 = 999.50, where a percentage would
    // give 995. The paisa also show that the total isn't rounded on its way to the payment screen.
    cart().setDiscount(0.5, true);
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/cart_checkout"));
    settle();
    auto* pay = view.currentPage()->findChild<QPushButton*>("checkoutPayment");
    ASSERT_NE(pay, nullptr);
    pay->click();
    settle();
    ASSERT_EQ(routerProvider().location(), "/pos_payment");
    // The current page is fetched again after each navigation, since the one held before is the
    // checkout.
    QWidget* page = view.currentPage();
    // The routed page may be the payment screen itself or a page that contains it, so both are
    // tried.
    auto* payment = qobject_cast<POSPaymentScreen*>(page) ? qobject_cast<POSPaymentScreen*>(page) : page->findChild<POSPaymentScreen*>();
    ASSERT_NE(payment, nullptr) << page->metaObject()->className();
    EXPECT_EQ(payment->draft()->grandTotal(), rupees("999.50"));
    EXPECT_EQ(payment->findChild<QLabel*>("paymentGrandTotal")->text(), "999.50");
    // Closing it goes back to the checkout.
    payment->findChild<QToolButton*>("paymentClose")->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/cart_checkout");
}

TEST_F(PosPaymentScreenTest, TheCustomerChosenAtCheckoutIsShownThereAndTakesTheBillOnCreditAndInPart)
{
    registerPages();
    // The customer list has to finish loading before a customer is added, so that the load and the
    // new entry don't overlap.
    ASSERT_TRUE(waitUntil([] { return !customersProvider().state().isLoading(); }));
    // The id is given here so that the cart and the payment draft can be checked against it
    // further down.
    ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Ali Raza", .phone = "0300 1234567", .id = QStringLiteral("c-ali")})));
    fillBasket();
    // In the test's window, where the checkout's customer sheet opens.
    QWidget& w = window(1366, 768);
    auto* column = new QVBoxLayout(&w);
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new RouterView(routerProvider(), &w);
    column->addWidget(view);
    routerProvider().go(QStringLiteral("/cart_checkout"));
    settle();
    QWidget* checkout = view->currentPage();
    auto* named = checkout->findChild<QLabel*>("checkoutCustomer");
    ASSERT_NE(named, nullptr);
    EXPECT_FALSE(named->isVisibleTo(checkout)) << "the walk-in customer needs no line";
    checkout->findChild<QToolButton*>("checkoutCustomerAction")->click();
    auto* sheet = waitForDialog<CheckoutCustomerSheet>("checkoutCustomerSheet");
    ASSERT_NE(sheet, nullptr);
    // Matches on the start of the row's text, so a row may carry more than the name. The size
    // check makes sure that exactly one row fits.
    const QList<QListWidgetItem*> ali = sheet->list()->findItems("Ali Raza", Qt::MatchStartsWith);
    ASSERT_EQ(ali.size(), 1);
    // An item view receives its mouse events on the viewport, and visualItemRect() is in the
    // viewport's coordinates, so the click has to go there and not to the list itself.
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, sheet->list()->visualItemRect(ali.first()).center());
    settle();
    ASSERT_EQ(cart().state().customerId, "c-ali");
    EXPECT_TRUE(named->isVisibleTo(checkout));
    EXPECT_EQ(named->text(), "Customer: Ali Raza");

    checkout->findChild<QPushButton*>("checkoutPayment")->click();
    settle();
    ASSERT_EQ(routerProvider().location(), "/pos_payment");
    QWidget* page = view->currentPage();
    auto* payment = qobject_cast<POSPaymentScreen*>(page) ? qobject_cast<POSPaymentScreen*>(page) : page->findChild<POSPaymentScreen*>();
    ASSERT_NE(payment, nullptr);
    const struct {
        const char* tab;
        const char* card;
        const char* name;
    } tabs[] = {{"paymentTabCredit", "creditPartyCard", "creditPartyName"}, {"paymentTabPartial", "partialCustomerCard", "partialCustomerName"}};
    // Both tabs are visited on the same draft, so the customer must also survive the change from
    // credit to partial.
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        payment->findChild<QAbstractButton*>(t.tab)->click();
        settle();
        auto* card = payment->findChild<QWidget*>(t.card);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisibleTo(payment)) << "the customer is chosen already";
        EXPECT_EQ(card->findChild<QLabel*>(t.name)->text(), "Ali Raza");
    }
    // Asserted first because the next line reads through the optional.
    ASSERT_TRUE(payment->draft()->choice().customer);
    EXPECT_EQ(payment->draft()->choice().customer->id, "c-ali");
}

TEST_F(PosPaymentScreenTest, PicturesShowTheTabsAndKeypadWholeAndMirroredInUrdu)
{
    const auto build = [] { return new POSPaymentScreen(rupees("1234.60")); };
    const auto prepare = [](QWidget& shown) -> QWidget* {
        auto* payment = qobject_cast<POSPaymentScreen*>(&shown);
        // 1500 against 1234.60 leaves 265.40 in change, so the pictures include the strip and the
        // longer button label.
        payment->draft()->change([](PaymentChoice& c) { c.enteredAmount = "1500"; });
        return nullptr;
    };
    renderLooks(QStringLiteral("pos_payment"), build, prepare, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    const Look urdu[] = {{"ur_phone_urdu", false, true, 400, 800}, {"ur_desktop_urdu", false, true, 1366, 768}};
    renderLooks(QStringLiteral("pos_payment"), build, prepare, urdu);
    // Chosen again after the pictures, so the checks below don't depend on the language the
    // rendering leaves behind.
    chooseLanguage(QStringLiteral("ur"));

    // In Urdu the tabs and the keypad read from the right, and every key is whole in the window.
    for (int width : {400, 1366}) {
        SCOPED_TRACE(width);
        POSPaymentScreen shown(rupees("1234.60"));
        shown.resize(width, width == 400 ? 800 : 768);
        shown.show();
        settleLayout();
        // Positions are mapped to the screen, because the widgets sit in different parents and
        // their own x values couldn't be compared.
        const auto x = [&shown](const char* name) {
            QWidget* w = shown.findChild<QWidget*>(QLatin1String(name));
            return w->mapTo(&shown, QPoint(0, 0)).x();
        };
        // The order is the reverse of left to right: Cash, the first tab, lies to the right of
        // Partial, and 7 to the right of 9.
        EXPECT_GT(x("paymentTabCash"), x("paymentTabPartial"));
        EXPECT_GT(x("paymentKey7"), x("paymentKey9"));
        EXPECT_GT(x("paymentKeypad"), x("paymentQuickAmounts")) << "the quick amounts on the left";
        for (const char* key : {"paymentKey7", "paymentKeyPoint", "paymentQuick20", "paymentKeyClear", "paymentTabPartial", "paymentProceed"}) {
            QWidget* w = shown.findChild<QWidget*>(QLatin1String(key));
            // The widget's full rectangle in screen coordinates; contains() fails if even one edge
            // is cut off.
            const QRect r(w->mapTo(&shown, QPoint(0, 0)), w->size());
            EXPECT_TRUE(shown.rect().contains(r)) << key;
            EXPECT_GE(r.height(), 36) << key << " is big enough to tap";
        }
        EXPECT_EQ(shown.findChild<QToolButton*>("paymentTabCash")->text(), "کیش");
        EXPECT_EQ(shown.findChild<QLabel*>("paymentNetCaption")->text(), "خالص رقم");
        // Nothing is typed on this screen, so the button carries the Urdu form of the
        // invalid-amount label.
        EXPECT_EQ(shown.findChild<QPushButton*>("paymentProceed")->text(), "غلط رقم");
    }
    QStringList english;
    {
        POSPaymentScreen shown(rupees("1234.60"));
        shown.resize(400, 800);
        shown.show();
        settleLayout();
        for (QString s : englishTextsShown(&shown)) {
            // The currency symbol is taken out first, so that its letters don't count as English
            // text left untranslated.
            s.remove(symbol());
            if (stillEnglish(s))
                english << s;
        }
    }
    // The texts are collected and joined, so a single failure lists all the leftovers.
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
}

} // namespace
} // namespace tv::test
