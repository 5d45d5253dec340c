// The POS dialogs as the cashier meets them: opened through their launchers, driven by clicks
// and typing, answering the edited line, the weighed product, or a saved bill edit.
#include "features/pos/widgets/add_exchange_item_dialog.h"
#include "features/pos/widgets/edit_bill_return_sheet.h"
#include "features/pos/widgets/pos_cart_item_editor_sheet.h"
#include "features/pos/widgets/pos_dialog_launchers.h"
#include "features/pos/widgets/pos_weight_calculator_dialog.h"

#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "l10n/locale_notifier.h"
#include "support/money_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <memory>

namespace tv {
namespace {

// Drives the POS dialogs as real widgets and checks what they answer. The fixture shows one host
// window, a test opens a dialog inside it, finds the visible dialog through the host, clicks or
// types, and then reads the result from the launcher's task or from a callback. Builders supply
// small fixed carts, products and bills whose sums can be worked out by hand. Bill edits go to
// fake stores that write each call into a shared record, so a test can compare the sheet's rows
// with what was saved and booked. The last test renders three of the dialogs in English and Urdu
// and looks for English left in the Urdu ones.
const QString kPrefix = QStringLiteral("Rs. ");

// A label's text without the marks that set its numbers apart in a right-to-left line.
QString plainText(QLabel* label)
{
    // QString::remove edits the string in place and returns a reference, so the two calls chain on
    // this local copy and the label keeps its own text. The marks are U+2066 and U+2069; left in,
    // they would make "-Rs. 100.00" differ from the same visible text in an expectation.
    QString text = label->text();
    text.remove(QChar(0x2066)).remove(QChar(0x2069));
    return text;
}

// The dialogs under test live below the host widget, which is why a test can find them by type and
// why destroying the host also destroys what a test left open. The builders are static and return
// fresh values, so a test may change its copy freely.
class PosDialogsTest : public test::ScreenTest {
protected:
    // The base set-up runs first, then the host is shown and must become the active window.
    // Without an active window no widget has the keyboard focus, and the tests that press keys on
    // the focused widget would fail. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ScreenTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    // The order matters: the host goes first and takes its child dialogs along, then pending
    // events run while the application is still set up, then the language returns to English for
    // the next test, and the base tears down last. Resetting the host is harmless when a test has
    // already done so.
    void TearDown() override
    {
        host.reset();
        test::settle();
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }
    // Returns the first visible T below the host, or nullptr when there is none. The visibility
    // check matters because a closed dialog can still be a child until its deletion is processed;
    // such a dialog counts as gone here.
    template <typename T>
    T* shown() const
    {
        for (T* w : host->findChildren<T*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Selects the old text, deletes it and sends key presses, so the field goes through the same
    // signals as with a real typist, once per character. An empty text sends no characters after
    // the Backspace and therefore just clears the field.
    static void typeInto(LabeledField* field, const QString& text)
    {
        QLineEdit* edit = field->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Two pieces at Rs. 50 with no custom price, no discount and no serial, so whatever an edited
    // line holds of these came from the editor. The batch number is there to show that a value the
    // sheet is not asked to change survives the edit.
    static CartLineItem chaiLine()
    {
        CartLineItem l;
        l.lineKey = QStringLiteral("p-chai");
        l.productId = QStringLiteral("p-chai");
        l.name = QStringLiteral("Chai Patti");
        l.quantity = 2;
        l.unitName = QStringLiteral("pcs");
        l.retailUnitPrice = Money::fromRupees(50);
        l.batchNumber = QStringLiteral("B-7");
        return l;
    }
    // The defaults describe a product sold in two units, 12 pcs to the box, at Rs. 50 a piece.
    // Tests pass UnitType::single or a ratio of 1 to get the cases where no unit chips are
    // offered.
    static ProductModel chaiProduct(UnitType type = UnitType::dual, double ratio = 12)
    {
        ProductModel p;
        p.id = QStringLiteral("p-chai");
        p.name = QStringLiteral("Chai Patti");
        p.unitType = type;
        p.saleUnit = QStringLiteral("pcs");
        p.purchaseUnit = QStringLiteral("box");
        p.unitConversionRatio = ratio;
        p.sellingPrice = Money::fromRupees(50);
        p.stockQuantity = 12;
        p.rackLocation = QStringLiteral("A3");
        return p;
    }
    // The price is in paisas, a hundred to the rupee: 9000 is Rs. 90 and 15000 is Rs. 150. Unit
    // type, ratio and rack stay at the model's defaults.
    static ProductModel product(const char* id, const char* name, const char* unit, qint64 paisas)
    {
        ProductModel p;
        p.id = QString::fromUtf8(id);
        p.name = QString::fromUtf8(name);
        p.saleUnit = QString::fromUtf8(unit);
        p.sellingPrice = Money::fromPaisas(paisas);
        p.stockQuantity = 40;
        return p;
    }
    // The order is part of the fixture. Soap, sold by the piece, comes first so that opening on
    // Sugar proves the calculator skipped it, and Oil is at index 2, which the calculator test
    // selects by number.
    static QList<ProductModel> shelf()
    {
        return {product("p-soap", "Soap", "Pcs", 9000), product("p-sugar", "Sugar", "KG", 12000), product("p-oil", "Oil", "litre", 15000)};
    }
    // A one-line bill at Rs. 100 a unit, with total and paid amount both following the quantity:
    // atta(3) is a bill of Rs. 300, fully paid. No customer id is set, so it stands for a walk-in
    // until a test sets one. A test that changes the paid amount sets the status to match.
    static InvoiceModel atta(double quantity = 2)
    {
        InvoiceModel b;
        b.id = QStringLiteral("bill-7");
        b.invoiceNumber = QStringLiteral("INV-0007");
        b.paymentMethod = PaymentMethod::cash;
        InvoiceItemModel l;
        l.id = QStringLiteral("line-1");
        l.productId = QStringLiteral("p-atta");
        l.productName = QStringLiteral("Atta");
        l.quantity = quantity;
        l.unitPrice = Money::fromRupees(100);
        l.totalPrice = Money::fromRupees(100).times(quantity);
        b.items = QList<InvoiceItemModel>{l};
        b.totalAmount = l.totalPrice;
        // A walk-in sale paid in cash.
        b.paidAmount = b.totalAmount;
        return b;
    }

    std::unique_ptr<QWidget> host;
};

// What the fake stores were asked.
struct SaveCalls {
    // The result the fake save gives. With false the bookings handed along are not run either, so
    // a refused save leaves both booking lists empty.
    bool answer = true;
    // How long the store takes to answer.
    std::chrono::milliseconds delay{0};
    // Counted when the save starts, before the delay and the answer. A test that waits for 1 knows
    // that the save was asked for, not that it has finished.
    int updates = 0;
    QString id, status;
    QList<KeptLine> kept;
    QList<ReturnedLine> returned;
    Money discount, refund, tax, total;
    // Filled when the save runs the booking it was handed, not when the sheet asks for that
    // booking. An entry here therefore means that the money was booked together with a successful
    // edit.
    QList<std::pair<QString, Money>> returnsBooked;
    QList<std::pair<QString, Money>> exchangesBooked;
    // What the fake catalogue offers at the moment it is asked. It starts empty, and a test may
    // fill it while the sheet is already open.
    QList<ProductModel> products;
};

// The lambdas share one record through the shared_ptr, so the test can read it after the sheet has
// been deleted, and the sheet can still write to it as long as it holds the actions.
BillReturnActions fakeActions(std::shared_ptr<SaveCalls> calls)
{
    // The save takes its arguments by value, so they stay valid in the coroutine while it sleeps.
    // The captured record is different: it lives in the lambda object, not in the coroutine, so
    // these actions must stay alive until a running save has finished.
    return BillReturnActions{
        .updateInvoice = [calls](QString id, QList<KeptLine> kept, QList<ReturnedLine> returned, QString status, Money discount, Money refund,
                                 Money tax, Money total, WritesAlongside alongside) -> QCoro::Task<bool> {
            // The request is recorded before any waiting, so a test can inspect it while the save
            // is still running.
            ++calls->updates;
            calls->id = id;
            calls->kept = kept;
            calls->returned = returned;
            calls->status = status;
            calls->discount = discount;
            calls->refund = refund;
            calls->tax = tax;
            calls->total = total;
            if (calls->delay.count() > 0)
                co_await QCoro::sleepFor(calls->delay);
            // As the store does: what goes alongside is written with the edit, or not at all.
            if (calls->answer && alongside)
                alongside(QString());
            co_return calls->answer;
        },
        .returnBooking = [calls](QString method, Money refund) -> WritesAlongside {
            // Asking for a booking only builds a callable holding the method and the amount. The
            // record changes when updateInvoice calls it, which lets a test tell a booking that
            // was prepared from one that was carried out.
            return [calls, method, refund](const QString&) {
                calls->returnsBooked.append({method, refund});
                return LocalUnitOfWork();
            };
        },
        .exchangeBooking = [calls](QString method, Money collected) -> WritesAlongside {
            return [calls, method, collected](const QString&) {
                // Kept in a list of its own, so money taken in for an exchange cannot be mistaken
                // for money paid back on a return.
                calls->exchangesBooked.append({method, collected});
                return LocalUnitOfWork();
            };
        },
        .products = [calls]() -> QCoro::Task<QList<ProductModel>> {
            // A copy: a co_return of the member itself would move it away.
            QList<ProductModel> offered = calls->products;
            co_return offered;
        },
    };
}

TEST_F(PosDialogsTest, TheLineEditorAnswersTheTypedValuesAndNothingWhenDismissed)
{
    CartLineItem line = chaiLine();
    line.imeiSerial = QStringLiteral("OLD-1");
    // The launcher hands back a task that is still unfinished while the sheet is open. The test
    // works on the sheet first and then moves the task into test::run, which gives the answer once
    // the sheet has closed.
    auto answered = showPosCartItemEditorDialog(host.get(), kPrefix, line, QStringLiteral("retail"), chaiProduct(UnitType::single));
    test::settle();
    auto* sheet = shown<PosCartItemEditorSheet>();
    ASSERT_NE(sheet, nullptr);
    // The sheet must open filled with the line's own values. The rate shows 50, the retail price,
    // because the line has no custom price.
    EXPECT_EQ(sheet->quantityField()->text(), "2");
    EXPECT_EQ(sheet->rateField()->text(), "50");
    EXPECT_EQ(sheet->serialField()->text(), "OLD-1");
    EXPECT_EQ(plainText(sheet->findChild<QLabel*>("lineEditorStock")), QString::fromUtf8("Stock: 12.0 pcs \u2022 Rack A3"));
    EXPECT_EQ(sheet->rateField()->label()->text(), "Rate (Rs. /pcs)");
    EXPECT_TRUE(sheet->unitChips().isEmpty()) << "a product sold in one unit offers no unit";
    typeInto(sheet->quantityField(), QStringLiteral("3.5"));
    typeInto(sheet->rateField(), QStringLiteral("48.75"));
    // The chip turns the discount from an amount into a percentage; the changed label shows that
    // the switch took place before 10 is typed. The answer must then carry both the number 10 and
    // the percent flag.
    sheet->percentChip()->click();
    EXPECT_EQ(sheet->discountField()->label()->text(), "Line Discount %");
    typeInto(sheet->discountField(), QStringLiteral("10"));
    // Clears the serial that was prefilled with OLD-1. The answer must hold no serial at all
    // rather than an empty text.
    typeInto(sheet->serialField(), QString());
    // The blanks around the words are deliberate: the answered note is expected without them.
    typeInto(sheet->noteField(), QStringLiteral("  gift wrap "));
    sheet->applyButton()->click();
    const std::optional<CartLineItem> edited = test::run(std::move(answered));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->quantity, 3.5);
    // The typed 48.75 rupees come back as exactly 4875 paisas in the custom price; the retail
    // price of the line is not what carries the edit.
    EXPECT_EQ(edited->customUnitPrice, Money::fromPaisas(4875));
    EXPECT_EQ(edited->discount, 10);
    EXPECT_TRUE(edited->isDiscountPercent);
    EXPECT_EQ(edited->imeiSerial, std::nullopt) << "an emptied serial clears it";
    EXPECT_EQ(edited->note, QStringLiteral("gift wrap"));
    EXPECT_EQ(edited->batchNumber, QStringLiteral("B-7"));
    EXPECT_EQ(edited->lineKey, "p-chai");
    test::settle();
    EXPECT_EQ(shown<PosCartItemEditorSheet>(), nullptr) << "the sheet is gone";

    // The second round opens the same line without a product and dismisses it. No answer is
    // different from an answer with unchanged values, so the caller can tell Escape from Apply.
    auto dismissed = showPosCartItemEditorDialog(host.get(), kPrefix, line, QStringLiteral("retail"), std::nullopt);
    test::settle();
    ASSERT_NE(shown<PosCartItemEditorSheet>(), nullptr);
    QTest::keyClick(shown<PosCartItemEditorSheet>(), Qt::Key_Escape);
    EXPECT_EQ(test::run(std::move(dismissed)), std::nullopt);
}

TEST_F(PosDialogsTest, TheLineEditorKeepsTheOldForWordsAndRemoveAnswersQuantityZero)
{
    // A 5 percent discount is already on the line, so the sheet has to open with the % chip chosen
    // and 5.0 in the field.
    CartLineItem line = chaiLine();
    line.discount = 5;
    line.isDiscountPercent = true;
    auto answered = showPosCartItemEditorDialog(host.get(), kPrefix, line, QStringLiteral("retail"), std::nullopt);
    test::settle();
    auto* sheet = shown<PosCartItemEditorSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>("lineEditorStock"), nullptr) << "no product, no stock line";
    EXPECT_EQ(sheet->discountField()->text(), "5.0");
    EXPECT_EQ(sheet->percentChip()->kind(), ButtonKind::filled) << "the % chip is chosen";
    EXPECT_EQ(sheet->amountChip()->kind(), ButtonKind::outlined);
    // Words that are no numbers go into three fields, and each falls back in its own way: the
    // quantity stays 2, the rate gives no custom price, and the discount becomes 0 instead of the
    // earlier 5.
    typeInto(sheet->quantityField(), QStringLiteral("two"));
    typeInto(sheet->rateField(), QStringLiteral("cheap"));
    typeInto(sheet->discountField(), QStringLiteral("some"));
    sheet->applyButton()->click();
    const std::optional<CartLineItem> edited = test::run(std::move(answered));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->quantity, 2) << "a word keeps the quantity";
    EXPECT_EQ(edited->customUnitPrice, std::nullopt) << "a word leaves the line on tier pricing";
    EXPECT_EQ(edited->discount, 0) << "a word is no discount";

    auto removed = showPosCartItemEditorDialog(host.get(), kPrefix, line, QStringLiteral("retail"), std::nullopt);
    test::settle();
    // A 9 is typed first so that the 0 in the answer can come neither from the field nor from the
    // line's own 2. Remove still gives an answer, with quantity 0, which sets it apart from a
    // dismissal.
    typeInto(shown<PosCartItemEditorSheet>()->quantityField(), QStringLiteral("9"));
    shown<PosCartItemEditorSheet>()->removeButton()->click();
    const std::optional<CartLineItem> gone = test::run(std::move(removed));
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->quantity, 0) << "Remove answers 0 whatever the fields hold";
}

TEST_F(PosDialogsTest, TheLineEditorSwitchesBetweenTheTwoUnitsOfAProduct)
{
    // The product has two units, so the sheet offers a chip for each: pcs with a factor of 1 and
    // box with a factor of 12.
    auto answered = showPosCartItemEditorDialog(host.get(), kPrefix, chaiLine(), QStringLiteral("retail"), chaiProduct());
    test::settle();
    auto* sheet = shown<PosCartItemEditorSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->unitChips().size(), 2);
    EXPECT_EQ(sheet->unitChips()[0]->text(), "pcs (1x)");
    EXPECT_EQ(sheet->unitChips()[1]->text(), "box (12x)");
    // Choosing the box multiplies the rate, 50 x 12 = 600, but leaves the quantity at 2. The
    // cashier now sells two boxes, not two pieces expressed in boxes.
    sheet->unitChips()[1]->click();
    EXPECT_EQ(sheet->rateField()->text(), "600");
    EXPECT_EQ(sheet->quantityField()->text(), "2") << "the quantity is not converted";
    EXPECT_EQ(sheet->quantityField()->label()->text(), "Quantity (box)");
    sheet->applyButton()->click();
    const std::optional<CartLineItem> edited = test::run(std::move(answered));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->unitName, "box");
    EXPECT_EQ(edited->unitMultiplier, 12);
    // Two boxes at 600 make 1200. This guards against the factor of 12 being left out, which would
    // give 100, or applied twice, which would give 14400.
    EXPECT_EQ(edited->lineTotal(QStringLiteral("retail"), nullptr), Money::fromRupees(1200));

    // Even for a product marked dual, a ratio of 1 makes both units the same size, so there is
    // nothing to switch between and no chips appear.
    auto ratioOne = showPosCartItemEditorDialog(host.get(), kPrefix, chaiLine(), QStringLiteral("retail"), chaiProduct(UnitType::dual, 1));
    test::settle();
    EXPECT_TRUE(shown<PosCartItemEditorSheet>()->unitChips().isEmpty()) << "a ratio of 1 is one unit";
    shown<PosCartItemEditorSheet>()->reject();
    EXPECT_EQ(test::run(std::move(ratioOne)), std::nullopt);
}

TEST_F(PosDialogsTest, TheWeightCalculatorKeepsRateWeightAndAmountInStep)
{
    // Soap stands first on the shelf, so the opening choice of Sugar comes from its unit and not
    // from its place in the list.
    auto answered = showPosWeightCalculatorDialog(host.get(), kPrefix, QStringLiteral("retail"), shelf());
    test::settle();
    auto* d = shown<PosWeightCalculatorDialog>();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->selectedProduct(), nullptr);
    EXPECT_EQ(d->selectedProduct()->name, "Sugar") << "the first product sold by weight";
    EXPECT_EQ(d->productPicker()->currentText(), "Sugar (Rs. 120/KG)");
    EXPECT_EQ(d->rateField()->text(), "120");
    EXPECT_EQ(d->rateField()->label()->text(), "Rate per KG (Rs.)");
    // Typing in one field recomputes another. At Rs. 120 a KG, 1.5 gives 180.00; an amount of 100
    // gives 100 / 120 = 0.833, rounded to three decimals; an amount of 300 gives 2.500.
    typeInto(d->weightField(), QStringLiteral("1.5"));
    EXPECT_EQ(d->amountField()->text(), "180.00");
    typeInto(d->amountField(), QStringLiteral("100"));
    EXPECT_EQ(d->weightField()->text(), "0.833");
    typeInto(d->amountField(), QStringLiteral("300"));
    EXPECT_EQ(d->weightField()->text(), "2.500");
    // The amount was typed last, so it is held and the weight gives way: 300 / 150 = 2.000. The
    // amount still reads 300 as typed, not 300.00, which shows that it was not written again.
    typeInto(d->rateField(), QStringLiteral("150"));
    EXPECT_EQ(d->weightField()->text(), "2.000") << "a new rate keeps the amount";
    EXPECT_EQ(d->amountField()->text(), "300");
    // With the rate emptied there is nothing to multiply by, so typing a weight must leave the
    // amount empty instead of showing zero.
    typeInto(d->rateField(), QString());
    typeInto(d->weightField(), QStringLiteral("2"));
    EXPECT_EQ(d->amountField()->text(), "") << "no rate, no amount";

    // The preset writes its weight and the amount follows at the product's rate.
    d->productPicker()->setCurrentIndex(2);
    // QComboBox sends activated only when a user picks an entry, not when code sets the index, so
    // the test sends the signal itself. Without it the dialog would not hear of a pick by the
    // cashier.
    emit d->productPicker()->activated(2);
    EXPECT_EQ(d->rateField()->text(), "150");
    EXPECT_EQ(d->weightField()->text(), "2") << "another product keeps the weight";
    EXPECT_EQ(d->amountField()->text(), "300.00");
    ASSERT_EQ(d->presetChips().size(), 5);
    EXPECT_EQ(d->presetChips()[1]->text(), "0.5 litre");
    // The second preset writes 0.5 into the weight, and the amount follows at the oil's rate: 0.5
    // x 150 = 75.00.
    d->presetChips()[1]->click();
    EXPECT_EQ(d->weightField()->text(), "0.5");
    EXPECT_EQ(d->amountField()->text(), "75.00");

    // Both a zero and an empty weight are refused, and the dialog stays open with the same task
    // still waiting. That is why the test can go on to type 0.75 and add for real.
    for (const char* refused : {"0", ""}) {
        typeInto(d->weightField(), QString::fromUtf8(refused));
        d->addButton()->click();
        test::settle();
        EXPECT_TRUE(d->isVisible()) << "no weight, no add: " << refused;
    }
    typeInto(d->weightField(), QStringLiteral("0.75"));
    d->addButton()->click();
    const std::optional<WeighedProduct> weighed = test::run(std::move(answered));
    ASSERT_TRUE(weighed.has_value());
    EXPECT_EQ(weighed->product.id, "p-oil");
    EXPECT_EQ(weighed->quantity, 0.75);
}

TEST_F(PosDialogsTest, TheWeightCalculatorWithNoProductsShowsNothingAndAnswersNothing)
{
    // An empty list is answered at once with nothing, and no dialog appears. The task still has to
    // finish, or a caller awaiting it would be stuck.
    auto answered = showPosWeightCalculatorDialog(host.get(), kPrefix, QStringLiteral("retail"), {});
    test::settle();
    EXPECT_EQ(shown<PosWeightCalculatorDialog>(), nullptr);
    EXPECT_EQ(test::run(std::move(answered)), std::nullopt);

    // A list without any weighed product opens on the first; Cancel answers nothing.
    auto cancelled = showPosWeightCalculatorDialog(host.get(), kPrefix, QStringLiteral("retail"), {product("p-pen", "Pen", "Pcs", 2000)});
    test::settle();
    ASSERT_NE(shown<PosWeightCalculatorDialog>(), nullptr);
    EXPECT_EQ(shown<PosWeightCalculatorDialog>()->selectedProduct()->name, "Pen");
    shown<PosWeightCalculatorDialog>()->findChild<KitButton*>("weightCancel")->click();
    EXPECT_EQ(test::run(std::move(cancelled)), std::nullopt);
}

TEST_F(PosDialogsTest, ReturningOneOfTwoShowsTheRefundAndSavesItThenCallsBack)
{
    auto calls = std::make_shared<SaveCalls>();
    // The callback writes to these locals by reference, so they have to outlive the sheet's save;
    // the test waits for the callback before it reads them.
    QList<QJsonObject> keptSeen, returnedSeen;
    Money totalSeen;
    // Starts as true so that the later check for false can pass only if the callback ran and found
    // the sheet closed.
    bool sheetOpenAtCallback = true;
    // Declared before the sheet is built because the callback reads this pointer. QPointer turns
    // null when the sheet is deleted, so the callback can ask about it whether it is merely hidden
    // or already gone.
    QPointer<EditBillReturnSheet> sheet;
    int callbacks = 0;
    sheet = new EditBillReturnSheet(
        atta(2), QStringLiteral("Walk-in / Cash Customer"),
        [&](QList<QJsonObject> kept, QList<QJsonObject> returned, Money total) {
            ++callbacks;
            keptSeen = kept;
            returnedSeen = returned;
            totalSeen = total;
            sheetOpenAtCallback = sheet && sheet->isVisible();
        },
        fakeActions(calls), host.get());
    sheet->open();
    test::settle();
    EXPECT_EQ(sheet->findChild<QLabel*>("editBillSubtitle")->text(), QString::fromUtf8("Bill# INV-0007  \u2022  Walk-in / Cash Customer"));
    EXPECT_FALSE(sheet->findChild<QWidget*>("billItemReturnStrip_0")->isVisible());
    // One press moves one unit from the active count to the returned count, 2 and 0 becoming 1 and
    // 1, and makes the hidden return strip appear.
    sheet->findChild<QToolButton*>("returnPlus_0")->click();
    EXPECT_EQ(sheet->findChild<QLabel*>("activeQty_0")->text(), "1");
    EXPECT_EQ(sheet->findChild<QLabel*>("returnQty_0")->text(), "1");
    EXPECT_TRUE(sheet->findChild<QWidget*>("billItemReturnStrip_0")->isVisible());
    EXPECT_EQ(sheet->findChild<QLabel*>("billItemReturning_0")->text(), "Returning 1 unit(s) to stock");
    EXPECT_EQ(plainText(sheet->findChild<QLabel*>("billItemReturnAmount_0")), "-Rs. 100.00");
    // The bill was 2 x 100 = 200 and one unit comes back, leaving 100. As 200 had been paid, the
    // difference of 100 is refunded. The comparison covers the order of the rows and also that
    // there are no others.
    const QList<std::pair<QString, QString>> rows{{"Original Bill Subtotal", "Rs. 200.00"},
                                                  {"Returned Value (Deducted)", "-Rs. 100.00"},
                                                  {"Updated Net Bill Amount", "Rs. 100.00"},
                                                  {"Refund to Customer:", "Rs. 100.00"}};
    QList<std::pair<QString, QString>> shownRows = sheet->summaryRows();
    for (auto& [label, amount] : shownRows)
        amount.remove(QChar(0x2066)).remove(QChar(0x2069));
    EXPECT_EQ(shownRows, rows);

    sheet->confirmButton()->click();
    // The callback comes after the save and after the sheet has closed, so waiting for it means
    // the checks below see a finished edit. The update count alone would already be 1 while the
    // save is still under way.
    ASSERT_TRUE(test::waitUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(calls->updates, 1);
    EXPECT_EQ(calls->id, "bill-7");
    EXPECT_EQ(calls->status, "paid");
    // A partly returned line appears on both sides: one unit is kept under its line id and one is
    // returned under its product id.
    ASSERT_EQ(calls->kept.size(), 1);
    EXPECT_EQ(calls->kept[0].id, "line-1");
    EXPECT_EQ(calls->kept[0].productId, "p-atta");
    EXPECT_EQ(calls->kept[0].quantity, 1);
    EXPECT_EQ(calls->kept[0].unitPrice, Money::fromRupees(100));
    ASSERT_EQ(calls->returned.size(), 1);
    EXPECT_EQ(calls->returned[0].productId, "p-atta");
    EXPECT_EQ(calls->returned[0].quantity, 1);
    EXPECT_EQ(calls->refund, Money::fromRupees(100));
    EXPECT_EQ(calls->total, Money::fromRupees(100));
    EXPECT_EQ(calls->discount, Money{});
    EXPECT_EQ(calls->tax, Money{});
    ASSERT_EQ(calls->returnsBooked.size(), 1) << "the refund goes into the open shift as a return";
    EXPECT_EQ(calls->returnsBooked[0].first, "cash");
    EXPECT_EQ(calls->returnsBooked[0].second, Money::fromRupees(100));
    EXPECT_FALSE(sheetOpenAtCallback) << "the sheet closes before the callback";
    // The callback gets JSON objects rather than the store's line types. Their unit price is a
    // plain number in rupees, so it reads 100 and not 10000.
    ASSERT_EQ(keptSeen.size(), 1);
    EXPECT_EQ(keptSeen[0].value("id").toString(), "line-1");
    EXPECT_EQ(keptSeen[0].value("quantity").toDouble(), 1);
    EXPECT_EQ(keptSeen[0].value("name").toString(), "Atta");
    ASSERT_EQ(returnedSeen.size(), 1);
    EXPECT_EQ(returnedSeen[0].value("quantity").toDouble(), 1);
    EXPECT_EQ(returnedSeen[0].value("unitPrice").toDouble(), 100);
    EXPECT_EQ(totalSeen, Money::fromRupees(100));
}

TEST_F(PosDialogsTest, ACustomersBillPaysBackInCashOnlyWhatWasPaidAndTakesTheRestOffTheBalance)
{
    // An empty optional means that the row must be absent from the summary, not that it shows
    // zero.
    struct Case {
        const char* what;
        qint64 paid;
        int returned; // of 3 at 100
        std::optional<QString> cash, balance;
        qint64 booked; // into the shift
    };
    // The bill is 300 in each case. The cash expected back is what was paid beyond the new total,
    // and the rest comes off the balance. Paid 100 with all returned: the new total is 0, so 100
    // is cash and 200 comes off the balance. Paid 100 with one returned: the new total of 200 is
    // still above the payment, so no cash moves.
    const Case cases[] = {
        {"a credit bill: all off the balance, no cash", 0, 1, std::nullopt, "-Rs. 100.00", 0},
        {"partly paid, all back: the 100 paid in cash, the rest off the balance", 100, 3, "Rs. 100.00", "-Rs. 200.00", 100},
        {"partly paid, one back: still owed more than the refund", 100, 1, std::nullopt, "-Rs. 100.00", 0},
        {"paid in full: all in cash", 300, 1, "Rs. 100.00", std::nullopt, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto calls = std::make_shared<SaveCalls>();
        InvoiceModel bill = atta(3);
        bill.customerId = QStringLiteral("c-ali");
        bill.paidAmount = Money::fromRupees(c.paid);
        // Keeps the status in agreement with the paid amount against the total of 300, so the
        // sheet is not handed a bill that contradicts itself.
        bill.status = c.paid == 0 ? InvoiceStatus::unpaid : c.paid < 300 ? InvoiceStatus::partial : InvoiceStatus::paid;
        QPointer<EditBillReturnSheet> sheet = new EditBillReturnSheet(bill, QStringLiteral("Ali"), {}, fakeActions(calls), host.get());
        sheet->open();
        test::settle();
        for (int i = 0; i < c.returned; ++i)
            sheet->findChild<QToolButton*>("returnPlus_0")->click();
        std::optional<QString> cash, balance;
        // Each row is taken as a copy because the marks are stripped from the amount before it is
        // compared. Rows with other labels are passed over, so this test does not depend on the
        // full layout of the summary.
        for (auto [label, amount] : sheet->summaryRows()) {
            amount.remove(QChar(0x2066)).remove(QChar(0x2069));
            if (label == "Refund to Customer:")
                cash = amount;
            if (label == "Taken off Customer Balance:")
                balance = amount;
        }
        EXPECT_EQ(cash, c.cash);
        EXPECT_EQ(balance, c.balance);
        sheet->confirmButton()->click();
        // Both conditions are needed: the update count rises as the save begins, while the hidden
        // sheet shows that the save was accepted.
        ASSERT_TRUE(test::waitUntil([&] { return calls->updates == 1 && sheet && !sheet->isVisible(); })) << "saved and closed";
        // The sheet is deleted right here so that none is left under the shared host when the next
        // case opens its own.
        delete sheet.data();
        // The store gets the value of the returned goods, however it is paid out. With 100 paid
        // and all three returned it is told 300, while just 100 is booked into the shift.
        EXPECT_EQ(calls->refund, Money::fromRupees(100 * c.returned)) << "the store is handed the whole refund";
        const qsizetype bookings = c.booked > 0 ? 1 : 0;
        ASSERT_EQ(calls->returnsBooked.size(), bookings) << "only cash goes into the shift";
        if (bookings) {
            EXPECT_EQ(calls->returnsBooked[0].second, Money::fromRupees(c.booked));
        }
    }
}

TEST_F(PosDialogsTest, AFailedSaveKeepsTheSheetAndSaysSo)
{
    auto calls = std::make_shared<SaveCalls>();
    // The fake store takes the request but answers false, which also keeps it from running the
    // booking.
    calls->answer = false;
    int callbacks = 0;
    QPointer<EditBillReturnSheet> sheet =
        new EditBillReturnSheet(atta(2), QStringLiteral("Khalid"), [&](auto, auto, Money) { ++callbacks; }, fakeActions(calls), host.get());
    sheet->open();
    test::settle();
    sheet->findChild<QToolButton*>("returnPlus_0")->click();
    sheet->confirmButton()->click();
    // The sheet must have left its saving state before its buttons are checked; a count of 1 alone
    // is reached while the save is still going on.
    ASSERT_TRUE(test::waitUntil([&] { return calls->updates == 1 && !sheet->isSaving(); }));
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "Failed to update bill. Please try again.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays";
    // The confirm button has to come back to life and the returned quantity has to stay, so the
    // cashier can try again without entering the return a second time.
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    EXPECT_EQ(sheet->findChild<QLabel*>("returnQty_0")->text(), "1") << "the edit stays";
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(calls->returnsBooked.isEmpty()) << "nothing is booked in the shift";
}

TEST_F(PosDialogsTest, WhileASaveRunsTheSheetTakesNoSecondSave)
{
    auto calls = std::make_shared<SaveCalls>();
    // The delay opens a window in which the save is still running. The settling and the checks
    // below must fit into these 300 ms; if they took longer, the sheet would no longer be saving.
    calls->delay = std::chrono::milliseconds(300);
    int callbacks = 0;
    QPointer<EditBillReturnSheet> sheet =
        new EditBillReturnSheet(atta(2), QStringLiteral("Khalid"), [&](auto, auto, Money) { ++callbacks; }, fakeActions(calls), host.get());
    sheet->open();
    test::settle();
    sheet->findChild<QToolButton*>("returnPlus_0")->click();
    sheet->confirmButton()->click();
    test::settle();
    EXPECT_TRUE(sheet->isSaving());
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    EXPECT_FALSE(sheet->cancelButton()->isEnabled());
    EXPECT_EQ(sheet->confirmButton()->text(), "Updating Bill...");
    // Presses confirm again while the first save is asleep. The count is read after the callback
    // has come, so a second save started here would have raised it to 2.
    sheet->confirmButton()->click();
    sheet->findChild<QToolButton*>("returnPlus_0")->click();
    ASSERT_TRUE(test::waitUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(calls->updates, 1) << "one save";
    EXPECT_EQ(calls->returned[0].quantity, 1) << "a press while saving changes nothing";
}

TEST_F(PosDialogsTest, AnExchangeAddsAProductAndAnEmptyCatalogueSaysSo)
{
    auto calls = std::make_shared<SaveCalls>();
    QPointer<EditBillReturnSheet> sheet = new EditBillReturnSheet(atta(1), QStringLiteral("Khalid"), {}, fakeActions(calls), host.get());
    sheet->open();
    test::settle();
    // The catalogue is still empty, so the press leads to a message and no exchange dialog.
    sheet->addButton()->click();
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "No products available in inventory.");
    EXPECT_EQ(shown<AddExchangeItemDialog>(), nullptr);

    // The catalogue is filled while the sheet is open. The next press has to ask for the products
    // again; a sheet that kept its first, empty list would fail below.
    calls->products = {product("p-ghee", "Ghee", "Pcs", 15000)};
    sheet->findChild<QToolButton*>("returnPlus_0")->click();
    sheet->addButton()->click();
    test::settle();
    auto* add = shown<AddExchangeItemDialog>();
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->addButton()->isEnabled()) << "nothing chosen yet";
    // Setting the index alone does not count as a choice by the user, so activated is sent as
    // well, and that is expected to enable the add button.
    add->productPicker()->setCurrentIndex(0);
    emit add->productPicker()->activated(0);
    EXPECT_TRUE(add->addButton()->isEnabled());
    // Minus at 1 leaves the quantity at 1, plus makes it 2 and the total 2 x 150 = 300, and the
    // second minus brings it back. One Ghee is therefore added, which the later sum relies on.
    add->minusButton()->click();
    EXPECT_EQ(add->quantity(), 1) << "minus stops at 1";
    add->plusButton()->click();
    EXPECT_EQ(add->totalLabel()->text(), "Rs. 300.00");
    add->minusButton()->click();
    add->addButton()->click();
    // The chosen product reaches the sheet after the dialog has closed, not during the click, so
    // the test waits for the second line before it reads the bill.
    ASSERT_TRUE(test::waitUntil([&] { return sheet->edit().items().size() == 2; }));
    test::settle();
    EXPECT_EQ(sheet->findChild<QLabel*>("billItemName_1")->text(), "Ghee");
    // The bill starts at 100, the returned unit takes off 100 and the Ghee adds 150, giving 150.
    // Although something was returned, the customer gets nothing back because the bill has gone
    // up.
    EXPECT_EQ(sheet->edit().newGrandTotal(), Money::fromRupees(150)) << "100 back, 150 on";
    bool refundShown = false;
    for (const auto& [label, amount] : sheet->summaryRows())
        refundShown |= label == "Refund to Customer:";
    EXPECT_FALSE(refundShown) << "an exchange that raises the bill refunds nothing";
    sheet->reject();
}

// The extra of an exchange that raises the bill is shown where it goes: taken at the counter on a
// walk-in's bill (and booked into the shift), added to a customer's balance on his.
TEST_F(PosDialogsTest, AnExchangeThatRaisesTheBillShowsWhoPaysTheExtra)
{
    struct Case {
        const char* what;
        bool customer;
        qint64 paid;
        std::optional<QString> collect, owed;
    };
    // In each case the bill goes from 100 to 150, so 50 is extra. Whether a customer is on the
    // bill decides where it goes: a walk-in pays it at the counter, while a customer owes it, even
    // on a bill that was fully paid.
    const Case cases[] = {
        {"a walk-in's cash bill: the cashier takes the 50", false, 100, "Rs. 50.00", std::nullopt},
        {"Ali's paid bill: he owes the 50", true, 100, std::nullopt, "+Rs. 50.00"},
        {"Ali's credit bill: he owes the 50", true, 0, std::nullopt, "+Rs. 50.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto calls = std::make_shared<SaveCalls>();
        calls->products = {product("p-ghee", "Ghee", "Pcs", 15000)};
        InvoiceModel bill = atta(1);
        // The customer id is what varies here. The name Ali is handed to the sheet in each case,
        // the walk-in's included, so the name cannot be what decides who pays.
        if (c.customer)
            bill.customerId = QStringLiteral("c-ali");
        bill.paidAmount = Money::fromRupees(c.paid);
        bill.status = c.paid == 0 ? InvoiceStatus::unpaid : InvoiceStatus::paid;
        QPointer<EditBillReturnSheet> sheet = new EditBillReturnSheet(bill, QStringLiteral("Ali"), {}, fakeActions(calls), host.get());
        sheet->open();
        test::settle();
        // The single unit of the bill is returned and a Ghee is put on instead, so the return and
        // the addition are settled as one difference.
        sheet->findChild<QToolButton*>("returnPlus_0")->click();
        sheet->addButton()->click();
        test::settle();
        auto* add = shown<AddExchangeItemDialog>();
        ASSERT_NE(add, nullptr);
        add->productPicker()->setCurrentIndex(0);
        emit add->productPicker()->activated(0);
        add->addButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return sheet->edit().items().size() == 2; }));
        test::settle();
        std::optional<QString> collect, owed;
        for (auto [label, amount] : sheet->summaryRows()) {
            amount.remove(QChar(0x2066)).remove(QChar(0x2069));
            if (label == "Collect from Customer:")
                collect = amount;
            if (label == "Added to Customer Balance:")
                owed = amount;
        }
        EXPECT_EQ(collect, c.collect);
        EXPECT_EQ(owed, c.owed);
        sheet->confirmButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return calls->updates == 1 && sheet && !sheet->isVisible(); })) << "saved and closed";
        delete sheet.data();
        EXPECT_EQ(calls->total, Money::fromRupees(150));
        // The returned 100 is set against the 150 added, so the store is told of no refund at all,
        // and no return is booked either.
        EXPECT_EQ(calls->refund, Money{});
        EXPECT_TRUE(calls->returnsBooked.isEmpty());
        if (c.collect) {
            ASSERT_EQ(calls->exchangesBooked.size(), 1) << "what is taken goes into the shift";
            // The amount booked is the 50 that changes hands, not the new total of 150 nor the
            // price of the Ghee.
            EXPECT_EQ(calls->exchangesBooked[0], std::pair(QStringLiteral("cash"), Money::fromRupees(50)));
        } else {
            EXPECT_TRUE(calls->exchangesBooked.isEmpty()) << "what is owed does not pass the drawer";
        }
    }
}

TEST_F(PosDialogsTest, TheReturnSheetLauncherReturnsAtOnce)
{
    bool called = false;
    // Unlike the line editor and the calculator, this launcher gives no task to wait on; a result
    // would come through the callback. The test hands it no fake stores and so goes no further
    // than Cancel.
    showEditBillReturnSheet(host.get(), QStringLiteral("Khalid"), atta(2), [&](auto, auto, Money) { called = true; });
    auto* sheet = host->findChild<EditBillReturnSheet*>();
    ASSERT_NE(sheet, nullptr) << "the sheet shows while the launcher has returned";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(called);
    sheet->findChild<KitButton*>("editBillCancel")->click();
    test::settle();
    // Searches for the sheet whether it is visible or not, so a sheet that was merely hidden would
    // fail here.
    EXPECT_EQ(host->findChild<EditBillReturnSheet*>(), nullptr) << "a closed sheet is gone";
    EXPECT_FALSE(called) << "Cancel saves nothing";
}

// The keys go where the cashier's keys go: to the widget that has the focus.
void pressKey(Qt::Key key)
{
    // The key is sent to whatever has the focus, so a dialog that puts the focus in the wrong
    // place fails its test. A failed ASSERT leaves this helper but not the test that called it.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "something in the dialog has the keys";
    QTest::keyClick(focused, key);
    test::settle();
}

TEST_F(PosDialogsTest, EnterAppliesTheLineEditorAndEscapeLeavesTheLineAsItWas)
{
    struct Case {
        const char* what;
        const char* field; // where Enter is pressed, after typing a quantity of 4
        Qt::Key key;
        bool answers;
    };
    // Qt has separate codes for the main Enter key, Key_Return, and the keypad's, Key_Enter, so
    // both are tried, each in a different field.
    const Case cases[] = {
        {"Enter in the quantity field applies", "lineEditorQuantity", Qt::Key_Return, true},
        {"Enter of the keypad in the note field applies", "lineEditorNote", Qt::Key_Enter, true},
        {"Escape dismisses", "lineEditorQuantity", Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto answered = showPosCartItemEditorDialog(host.get(), kPrefix, chaiLine(), QStringLiteral("retail"), chaiProduct(UnitType::single));
        test::settle();
        auto* sheet = shown<PosCartItemEditorSheet>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->quantityField()->lineEdit()->hasFocus()) << "the sheet opens on the quantity";
        typeInto(sheet->quantityField(), QStringLiteral("4"));
        // Typing 4 happens in the quantity field in each case; the focus is then moved to the
        // field where the key is to be pressed. In the note case this shows that Enter applies the
        // whole sheet and not just the field it is pressed in.
        sheet->findChild<LabeledField*>(c.field)->lineEdit()->setFocus();
        pressKey(c.key);
        // If the key did not close the sheet, the test records a failure and closes it by hand,
        // because the task below gets its answer only once the sheet is finished.
        if (auto* still = shown<PosCartItemEditorSheet>()) {
            ADD_FAILURE() << "the key left the sheet open";
            still->reject();
        }
        const std::optional<CartLineItem> edited = test::run(std::move(answered));
        ASSERT_EQ(edited.has_value(), c.answers);
        if (edited) {
            EXPECT_EQ(edited->quantity, 4);
        }
        EXPECT_EQ(shown<PosCartItemEditorSheet>(), nullptr) << "the sheet is gone";
    }
}

TEST_F(PosDialogsTest, EnterAddsTheWeighedProductOnlyWithAWeightAndEscapeAddsNothing)
{
    auto answered = showPosWeightCalculatorDialog(host.get(), kPrefix, QStringLiteral("retail"), shelf());
    test::settle();
    // Watched through a guard: the calculator deletes itself once it answers.
    const QPointer<PosWeightCalculatorDialog> d = shown<PosWeightCalculatorDialog>();
    ASSERT_NE(d, nullptr);
    d->weightField()->lineEdit()->setFocus();
    // The weight is still empty, so Enter has to be refused just as a click on the add button is.
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(d && d->isVisible()) << "no weight: Enter adds nothing";
    typeInto(d->weightField(), QStringLiteral("0.75"));
    pressKey(Qt::Key_Return);
    // The pointer has to be tested first, since it is null once the calculator has deleted itself.
    // A calculator that is still open is closed so that the wait below can end.
    if (d && d->isVisible()) {
        ADD_FAILURE() << "Enter left the calculator open";
        d->reject();
    }
    const std::optional<WeighedProduct> weighed = test::run(std::move(answered));
    ASSERT_TRUE(weighed.has_value());
    EXPECT_EQ(weighed->product.id, "p-sugar");
    EXPECT_EQ(weighed->quantity, 0.75);

    auto dismissed = showPosWeightCalculatorDialog(host.get(), kPrefix, QStringLiteral("retail"), shelf());
    test::settle();
    ASSERT_NE(shown<PosWeightCalculatorDialog>(), nullptr);
    // A valid weight is typed before Escape, so the empty answer shows that a ready entry was
    // thrown away and not that there was nothing to add.
    typeInto(shown<PosWeightCalculatorDialog>()->weightField(), QStringLiteral("2"));
    pressKey(Qt::Key_Escape);
    if (auto* still = shown<PosWeightCalculatorDialog>()) {
        ADD_FAILURE() << "Escape left the calculator open";
        still->reject();
    }
    EXPECT_EQ(test::run(std::move(dismissed)), std::nullopt);
}

TEST_F(PosDialogsTest, EnterConfirmsTheReturnSheetAndItsExchangeAndEscapeWritesNothing)
{
    auto calls = std::make_shared<SaveCalls>();
    calls->products = {product("p-ghee", "Ghee", "Pcs", 15000)};
    int callbacks = 0;
    QPointer<EditBillReturnSheet> sheet =
        new EditBillReturnSheet(atta(2), QStringLiteral("Khalid"), [&](auto, auto, Money) { ++callbacks; }, fakeActions(calls), host.get());
    sheet->open();
    test::settle();

    // The exchange: Enter does nothing until a product is chosen, then adds it; Escape adds nothing.
    sheet->addButton()->click();
    test::settle();
    auto* add = shown<AddExchangeItemDialog>();
    ASSERT_NE(add, nullptr);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(add->isVisible()) << "nothing chosen: Enter adds nothing";
    add->productPicker()->setCurrentIndex(0);
    emit add->productPicker()->activated(0);
    // The focus is put on the product picker because that is where it would be after a choice.
    // Enter there must add the product and not be swallowed by the combo box.
    add->productPicker()->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return sheet->edit().items().size() == 2; }));
    test::settle();
    sheet->addButton()->click();
    test::settle();
    ASSERT_NE(shown<AddExchangeItemDialog>(), nullptr);
    // The exchange dialog has the focus, so this Escape must close it alone. The sheet behind it
    // keeps its two lines and stays open.
    pressKey(Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(shown<AddExchangeItemDialog>(), nullptr);
    EXPECT_EQ(sheet->edit().items().size(), 2) << "Escape adds nothing";
    ASSERT_TRUE(sheet->isVisible()) << "Escape in the exchange leaves the sheet open";

    // A stepper with the keys is pressed by Enter, as a click would.
    auto* returnPlus = sheet->findChild<QToolButton*>("returnPlus_0");
    // The focus is moved to the stepper on purpose: Enter must then raise the return count to 1
    // and must not reach the confirm button, which would save the bill.
    returnPlus->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(sheet->edit().items()[0].returnQty, 1);
    EXPECT_EQ(calls->updates, 0) << "a stepper's Enter saves nothing";

    // Escape closes the sheet without a save.
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(sheet && sheet->isVisible());
    EXPECT_EQ(calls->updates, 0);
    EXPECT_EQ(callbacks, 0);

    // Opened afresh, the sheet's keys are on its confirm: Enter saves once.
    sheet = new EditBillReturnSheet(atta(2), QStringLiteral("Khalid"), [&](auto, auto, Money) { ++callbacks; }, fakeActions(calls), host.get());
    sheet->open();
    test::settle();
    // QToolButton::click() presses the button without moving the focus, so the next check still
    // sees where the sheet put the focus when it opened.
    sheet->findChild<QToolButton*>("returnPlus_0")->click();
    EXPECT_EQ(QApplication::focusWidget(), sheet->confirmButton()) << "the sheet opens with its confirm ready";
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(calls->updates, 1);
    ASSERT_EQ(calls->returned.size(), 1);
    EXPECT_EQ(calls->returned[0].quantity, 1);
}

// The texts the dialogs show in Urdu that are still English, leaving out what the user typed
// (product names, units, bill numbers) and what the fixtures name.
QStringList englishLeftIn(QWidget* dialog)
{
    // These are the names and units used by the fixtures above. They are not translated, so a new
    // fixture text that appears in a pictured dialog has to be added here or it will be reported
    // as left in English.
    static const QStringList userTexts{"Chai Patti", "pcs", "box", "Sugar", "KG", "Soap", "Oil", "litre", "Atta", "INV-0007", "Khalid", "A3"};
    QStringList left;
    // Each text is a copy from which the known words are cut, and what remains is judged. A label
    // such as "Sugar (Rs. 120/KG)" is thus judged by what is left without Sugar and KG.
    for (QString text : test::englishTextsShown(dialog)) {
        for (const QString& user : userTexts)
            text.remove(user);
        if (test::stillEnglish(text))
            left << text;
    }
    return left;
}

TEST_F(PosDialogsTest, PicturesShowEachDialogWholeInEnglishAndUrdu)
{
    // The pictures are made in windows of their own, so the shared host is closed first. The
    // tear-down copes with a host that is already gone.
    host.reset();
    // Each opener shows its dialog as a child of the window it is given and returns nullptr. The
    // task is let go unanswered, since this test looks at the dialog and does not need its result.
    const auto lineEditor = [](QWidget& w) -> QWidget* {
        auto task = showPosCartItemEditorDialog(&w, kPrefix, chaiLine(), QStringLiteral("retail"), chaiProduct());
        Q_UNUSED(task);
        test::settle();
        return nullptr;
    };
    const auto calculator = [](QWidget& w) -> QWidget* {
        auto task = showPosWeightCalculatorDialog(&w, kPrefix, QStringLiteral("retail"), shelf());
        Q_UNUSED(task);
        test::settle();
        // A weight is typed so that the picture shows a worked amount, 1.5 x 120 = 180.00, instead
        // of empty fields.
        if (auto* d = w.findChild<PosWeightCalculatorDialog*>())
            typeInto(d->weightField(), QStringLiteral("1.5"));
        return nullptr;
    };
    const auto returnSheet = [](QWidget& w) -> QWidget* {
        // The sums are kept consistent by hand: 3 x 100 - 20 discount + 15 tax = 295. A change to
        // one of them must be carried into the total.
        InvoiceModel bill = atta(3);
        bill.discount = Money::fromRupees(20);
        bill.taxAmount = Money::fromRupees(15);
        bill.totalAmount = Money::fromRupees(295);
        // Partly paid by a customer: the refund shows both its cash and its balance share.
        bill.customerId = QStringLiteral("c-khalid");
        bill.paidAmount = Money::fromRupees(200);
        auto* sheet = new EditBillReturnSheet(bill, QStringLiteral("Khalid"), {}, fakeActions(std::make_shared<SaveCalls>()), &w);
        sheet->open();
        test::settle();
        sheet->findChild<QToolButton*>("returnPlus_0")->click();
        test::settle();
        return nullptr;
    };
    const auto build = [] { return new QWidget; };
    // Ties each picture name to its opener and to the object name by which the dialog is found
    // again for the language check.
    const struct {
        const char* name;
        std::function<QWidget*(QWidget&)> open;
        const char* objectName;
    } dialogs[] = {{"pos_line_editor", lineEditor, "posCartItemEditorSheet"},
                   {"pos_weight_calculator", calculator, "posWeightCalculatorDialog"},
                   {"pos_edit_bill_return", returnSheet, "editBillReturnSheet"}};
    const Look english[] = {{"en_phone", false, false, 400, 800}, {"en_desktop", false, false, 1366, 768}};
    const Look urdu[] = {{"ur_phone", false, true, 400, 800}, {"ur_desktop", false, true, 1366, 768}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        renderLooks(QString::fromLatin1(d.name), build, d.open, english);
        // The language is switched after the English pictures and before the Urdu ones, and put
        // back at the end of the round, so each dialog starts in English. If an ASSERT ends the
        // test in between, the fixture's tear-down restores English.
        test::chooseLanguage(QStringLiteral("ur"));
        renderLooks(QString::fromLatin1(d.name), build, d.open, urdu);
        // In Urdu nothing the dialog itself says is left in English.
        QWidget window;
        // A new window is made in each round once Urdu is chosen, so the dialog is built in that
        // language from the start. As a local it goes out of scope with the round and takes the
        // dialog along.
        window.resize(400, 800);
        window.show();
        test::settle();
        d.open(window);
        QWidget* shownDialog = window.findChild<QWidget*>(QLatin1String(d.objectName));
        ASSERT_NE(shownDialog, nullptr);
        // Comparing with an empty list rather than counting makes a failure print the very texts
        // that are still English.
        EXPECT_EQ(englishLeftIn(shownDialog), QStringList());
        test::chooseLanguage(QStringLiteral("en"));
    }
}

} // namespace
} // namespace tv
