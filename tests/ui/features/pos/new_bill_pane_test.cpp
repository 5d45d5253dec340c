// The new bill's pane as the clerk meets it: the charge pills and totals in the amounts handed
// on, the received field with its change and credit, the line steppers and editor, the customer
// picker, the start values, and "SAVE & PREVIEW BILL" refusing an empty bill and a number held
// by another bill before the preview is pushed; keyboard paths and pictures in every look.
#include "features/pos/widgets/amount_or_percent_dialog.h"
#include "features/pos/widgets/counter_amounts.h"
#include "features/pos/widgets/quick_add_customer_dialog.h"
#include "features/pos/widgets/new_bill_customer_picker_dialog.h"
#include "features/pos/services/new_bill_draft.h"
#include "features/pos/widgets/new_bill_line_editor_dialog.h"
#include "features/pos/widgets/new_bill_pane.h"
#include "features/pos/widgets/new_bill_pane_line_row.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/money_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/new_bill_pane_host.h"
#include "ui/features/screen_test.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

namespace tv {
namespace {

using namespace test;

// A shown text without the marks that keep its numbers apart in a right-to-left line.
QString plain(QString text)
{
    // The two characters are the Unicode left-to-right isolate and the mark that closes it. They
    // take no room on the screen, but a comparison with plain text would fail on them.
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// The line carries no product id, only what the pane shows and reckons with. The quantity may be a
// fraction, while the rate is in whole rupees.
TransactionItem paneLine(const char* name, double quantity, qint64 rupees)
{
    TransactionItem item;
    item.name = QString::fromUtf8(name);
    item.quantity = quantity;
    item.rate = Money::fromRupees(rupees);
    return item;
}

CustomerModel paneCustomer(const char* id, const char* name, const char* phone)
{
    CustomerModel c;
    c.id = QString::fromUtf8(id);
    c.name = QString::fromUtf8(name);
    c.phoneNumber = QString::fromUtf8(phone);
    return c;
}

// The pane stands alone on its draft in a NewBillPaneHost, without the catalogue or the screen's
// frame. The tests change the bill through the draft or through real clicks and keys, and then
// check the other side: the pane must show what the draft holds, and the draft must take what the
// clerk typed. Find widgets anew after each open(), which destroys the earlier host with its
// draft.
class NewBillPaneTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The tests run with the connection reported as down, so storing customers, bills and
        // banks has to work without it. The settings are remembered because some tests change the
        // default tax.
        fakeConnectivity().set(false);
        m_settings = posSettingsProvider().state();
    }
    void TearDown() override
    {
        // The pane goes first, while the router and the stores it uses still stand. What the test
        // left behind is then put back: pushed pages, settings and language, which are shared and
        // would otherwise reach the next test.
        host.reset();
        settle();
        // The test that saves a bill leaves /bill_preview on the stack. Pages are popped until
        // none can be, as a test may have pushed more than one.
        while (routerProvider().canPop())
            routerProvider().pop();
        posSettingsProvider().setState(m_settings);
        run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }

    NewBillPaneHost& open(int width = 1366, int height = 768)
    {
        // The new host is built before the assignment destroys the old one. A test that opens
        // several times starts each time with an empty draft.
        host = std::make_unique<NewBillPaneHost>();
        host->resize(width, height);
        host->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        settle();
        return *host;
    }
    NewBillDraft& draft() { return *host->draft; }
    // Returns the first widget of that name whether it can be seen or not, and null if there is
    // none. It suits the pane's fixed parts; dialogs are looked for with shown().
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return host->findChild<T*>(QLatin1String(name));
    }
    template <typename T>
    T* shown(const char* name) const
    {
        // Waits until a visible match exists and keeps the last one found, since a dialog closed
        // earlier may linger hidden under the same name. When the wait runs out the result is
        // null, so callers assert on it before use.
        T* found = nullptr;
        waitUntil([&] {
            for (T* w : host->findChildren<T*>(QLatin1String(name)))
                if (w->isVisible())
                    found = w;
            return found != nullptr;
        });
        return found;
    }
    QString pill(const char* name) const
    {
        return plain(find<QPushButton>(name)->findChild<QLabel*>("chargePillValue")->text());
    }
    QList<NewBillPaneLineRow*> rows() const
    {
        // Only visible rows count, as a removed row may still exist until the event loop has
        // deleted it. Call this again after each change instead of keeping the list, whose
        // pointers may no longer be good.
        QList<NewBillPaneLineRow*> out;
        for (NewBillPaneLineRow* r : host->findChildren<NewBillPaneLineRow*>())
            if (r->isVisible())
                out.append(r);
        return out;
    }
    static void typeInto(LabeledField* field, const QString& text)
    {
        // Real key presses are sent because QLineEdit's setText does not emit textEdited, so a
        // pane that listens for the clerk's own typing would miss it. With an empty text the field
        // is left cleared by the Backspace.
        QLineEdit* edit = field->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    static QString symbol() { return currencyProvider().state().symbol(); }
    // A bill of the business stored under that number.
    static QString storeBill(const QString& number)
    {
        NewSale sale;
        sale.billNumber = number;
        SaleLine line;
        line.productName = QStringLiteral("Chai");
        line.quantity = 1;
        line.unitPrice = Money::fromRupees(150);
        sale.items = {line};
        // The three amounts agree with the single line of 1 at 150, so the bill is stored as fully
        // paid.
        sale.totalAmount = sale.subtotal = sale.paidAmount = Money::fromRupees(150);
        EXPECT_TRUE(run(invoicesProvider().createInvoice(sale))) << invoicesProvider().lastError().value_or(QString()).toStdString();
        // Gives back the number the bill was stored under, which the caller should use instead of
        // the one it asked for. The string is empty when nothing was saved.
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->invoiceNumber : QString();
    }
    void setDefaultTax(double rate)
    {
        // The rate is put into the provider's state directly, so the teardown can undo it in the
        // same way from the remembered settings.
        PosSettingsModel settings = posSettingsProvider().state();
        settings.defaultTaxRate = rate;
        posSettingsProvider().setState(settings);
    }

    std::unique_ptr<NewBillPaneHost> host;
    PosSettingsModel m_settings;
};

// The discount and the other charges are taken from the items' total, the tax from what is left
// after the discount. On 1000, 10% off is 100, 16% of the remaining 900 is 144 and 5% of 1000 is
// 50, which makes 1000 - 100 + 144 + 50 = 1094.
TEST_F(NewBillPaneTest, PillsAndTotalsShowTheAmountsHandedOn)
{
    open();
    const QString rs = symbol();
    EXPECT_EQ(pill("newBillDiscountPill"), "0%") << "the discount starts as a percentage";
    EXPECT_EQ(pill("newBillTaxPill"), rs + " 0");
    EXPECT_EQ(pill("newBillOtherPill"), rs + " 0");
    // A zero keeps the form it was entered in: as an amount it shows with the symbol, as a
    // percentage with the percent sign.
    draft().setDiscount(0, true);
    EXPECT_EQ(pill("newBillDiscountPill"), rs + " 0") << "a zero amount shows as money";
    draft().setTax(-4, false);
    EXPECT_EQ(pill("newBillTaxPill"), "0%") << "a negative percentage is none";

    struct Case {
        const char* name;
        QList<TransactionItem> lines;
        double discount;
        double tax;
        double other;
        const char* discountPill;
        const char* taxPill;
        const char* otherPill;
        const char* subtotal;
        const char* net;
    };
    // In the second case 3 at 45 and half of 331 make 135 + 165.50 = 300.50. 12.5% of that is
    // 37.5625, rounded to 37.56, which leaves 262.94. Whole amounts are shown without decimals,
    // and others with two.
    const Case cases[] = {
        {"the worked example", {paneLine("Atta 10kg", 1, 1000)}, 10, 16, 5, "-%1 100", "+%1 144", "+%1 50", "Subtotal: %1 1000",
         "Net Payable: %1 1094"},
        {"an amount with paisas is shown with them, as it is handed on", {paneLine("Soap", 3, 45), paneLine("Oil", 0.5, 331)}, 12.5, 0,
         0, "-%1 37.56", "%1 0", "%1 0", "Subtotal: %1 300.50", "Net Payable: %1 262.94"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the items is not relied on to reset the charges, so each case sets all three
        // again.
        draft().clearItems();
        for (const TransactionItem& line : c.lines)
            draft().appendItem(line);
        draft().setDiscount(c.discount, false);
        draft().setTax(c.tax, false);
        draft().setOtherCharges(c.other, false);
        EXPECT_EQ(pill("newBillDiscountPill"), QString::fromUtf8(c.discountPill).arg(rs));
        // The table's tax text counts only for a rate above 0, because a tax of 0% reads "0%".
        // Other charges of zero are expected as money even when they were set as a percentage.
        EXPECT_EQ(pill("newBillTaxPill"), c.tax > 0 ? QString::fromUtf8(c.taxPill).arg(rs) : QStringLiteral("0%"));
        EXPECT_EQ(pill("newBillOtherPill"), QString::fromUtf8(c.otherPill).arg(rs));
        EXPECT_EQ(plain(find<QLabel>("newBillPaneSubtotal")->text()), QString::fromUtf8(c.subtotal).arg(rs));
        EXPECT_EQ(plain(find<QLabel>("newBillPaneNetPayable")->text()), QString::fromUtf8(c.net).arg(rs));
        // The last word of the label is compared with the draft's own amount, so the pane cannot
        // show a net total that differs from the one handed on to the preview.
        EXPECT_EQ(plain(find<QLabel>("newBillPaneNetPayable")->text()).section(u' ', -1), counter_amounts::exactAmount(draft().invoiceAmount()));
    }
}

// The cases depend on their order, since each leaves its charge on the bill. The hint shows the
// base each dialog was given: 10% of 1000 is 100, 16% of the 900 left is 144, and 5% of the full
// 1000 is 50.
TEST_F(NewBillPaneTest, EachPillAsksItsChargeWithItsTitleAndBase)
{
    open();
    draft().appendItem(paneLine("Atta 10kg", 1, 1000));
    const QString rs = symbol();
    struct Case {
        const char* pill;
        const char* title;
        const char* typed;
        const char* hint;
        const char* shown;
    };
    // In order: the tax's base is the items less the discount already taken.
    const Case cases[] = {
        {"newBillDiscountPill", "Discount", "10", "\u2248 %1 100.00", "-%1 100"},
        {"newBillTaxPill", "Tax / GST", "16", "\u2248 %1 144.00", "+%1 144"},
        {"newBillOtherPill", "Other / Delivery Charges", "5", "\u2248 %1 50.00", "+%1 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pill);
        find<QPushButton>(c.pill)->click();
        auto* dialog = shown<AmountOrPercentDialog>("amountOrPercentDialog");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->findChild<QLabel*>("amountDialogTitle")->text(), QString::fromUtf8(c.title));
        // The tax and the other charges start out as amounts, so the dialog is switched to percent
        // before the number is typed. Without it, 16 would be taken as 16 rupees.
        dialog->setAmountMode(false);
        auto* field = dialog->findChild<QLineEdit*>("amountDialogField");
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        // The hint has to be right while the number is still being typed, before finish() hands it
        // to the bill.
        EXPECT_EQ(plain(dialog->findChild<QLabel*>("amountDialogHint")->text()), QString::fromUtf8(c.hint).arg(rs));
        dialog->finish();
        settle();
        EXPECT_EQ(pill(c.pill), QString::fromUtf8(c.shown).arg(rs));
    }
    EXPECT_EQ(draft().invoiceAmount(), Money::fromRupees(1094));

    // A percentage above 100 is refused by the dialog and the bill keeps its discount.
    find<QPushButton>("newBillDiscountPill")->click();
    auto* dialog = shown<AmountOrPercentDialog>("amountOrPercentDialog");
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>("amountDialogField");
    EXPECT_EQ(field->text(), "10") << "the dialog opens on the current value";
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("150"));
    dialog->finish();
    settle();
    // finish() did not close the dialog, because 150% was refused. Esc then leaves it, and the 10%
    // from the first round must still be on the bill.
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    EXPECT_EQ(draft().adjustments().discount, 10);
    EXPECT_EQ(pill("newBillDiscountPill"), "-" + rs + " 100");
}

// The bill comes to 1094 as in the worked example, so 2000 received gives 906 back. While there is
// change, the field's label shows it in place of "Received".
TEST_F(NewBillPaneTest, TheReceivedFieldShowsTheChangeAndIsOffOnCredit)
{
    open();
    draft().appendItem(paneLine("Atta 10kg", 1, 1000));
    draft().setDiscount(10, false);
    draft().setTax(16, false);
    draft().setOtherCharges(5, false);
    auto* received = find<LabeledField>("newBillReceived");
    EXPECT_EQ(received->label()->text(), "Received");
    EXPECT_EQ(received->lineEdit()->placeholderText(), "1094") << "the hint is the amount payable";
    typeInto(received, QStringLiteral("2000"));
    EXPECT_EQ(plain(received->label()->text()), "Chg: " + symbol() + "906") << "the change is joined to the symbol";
    EXPECT_TRUE(received->label()->styleSheet().contains("#16a34a", Qt::CaseInsensitive)) << "the change shows in green";
    EXPECT_EQ(draft().changeAmount(), Money::fromRupees(906));

    // Credit switches the field off but does not empty it. The draft stops counting the 2000 and
    // the label drops the change; going back to cash brings the amount back without typing it
    // again.
    find<KitButton>("newBillPayCredit")->click();
    EXPECT_EQ(draft().paymentMethod(), "Credit");
    EXPECT_FALSE(received->isEnabled()) << "nothing is received on credit";
    EXPECT_EQ(received->text(), "2000") << "the text stays in the field";
    EXPECT_EQ(received->label()->text(), "Received");
    EXPECT_EQ(find<KitButton>("newBillPayCredit")->kind(), ButtonKind::filled);
    EXPECT_EQ(find<KitButton>("newBillPayCash")->kind(), ButtonKind::outlined);
    find<KitButton>("newBillPayCash")->click();
    EXPECT_TRUE(received->isEnabled());
    EXPECT_EQ(draft().receivedAmount(), Money::fromRupees(2000)) << "back on cash the 2000 counts again";
}

TEST_F(NewBillPaneTest, TheStepperRemovesALineOfOneAndStepsAFractionToItsHalf)
{
    open();
    EXPECT_TRUE(find("newBillEmpty")->isVisible());
    EXPECT_EQ(find<QLabel>("newBillEmptyTitle")->text(), "Bill is empty");
    draft().appendItem(paneLine("Chai", 1, 150));
    draft().appendItem(paneLine("Sugar", 1.5, 120));
    settle();
    EXPECT_FALSE(find("newBillEmpty")->isVisible());
    ASSERT_EQ(rows().size(), 2);
    EXPECT_EQ(rows()[1]->quantityLabel()->text(), "1.5");
    EXPECT_EQ(plain(rows()[1]->findChild<QLabel*>("newBillLineTotal")->text()), "180");

    rows()[1]->minusButton()->click();
    settle();
    // rows() is asked again after each click and settle, because a change to the bill may replace
    // the row widgets.
    ASSERT_EQ(rows().size(), 2);
    EXPECT_EQ(rows()[1]->quantityLabel()->text(), "0.5") << "1.5 less 1 shows its fraction";
    EXPECT_EQ(plain(rows()[1]->findChild<QLabel*>("newBillLineTotal")->text()), "60");
    rows()[1]->minusButton()->click();
    settle();
    ASSERT_EQ(rows().size(), 1) << "0.5 less 1 removes the line";
    rows()[0]->plusButton()->click();
    settle();
    EXPECT_EQ(rows()[0]->quantityLabel()->text(), "2");
    // The tea stands at 2 after the plus, so it takes two clicks on minus: the first brings it to
    // 1, the second removes it.
    rows()[0]->minusButton()->click();
    settle();
    rows()[0]->minusButton()->click();
    settle();
    EXPECT_TRUE(rows().isEmpty()) << "a line of 1 goes with minus";
    EXPECT_TRUE(find("newBillEmpty")->isVisible());

    draft().appendItem(paneLine("Rice", 3, 200));
    settle();
    rows()[0]->removeButton()->click();
    settle();
    EXPECT_TRUE(draft().items().isEmpty()) << "the red mark removes the line";
}

TEST_F(NewBillPaneTest, TheLineEditorTakesItsValuesByTheRules)
{
    open();
    struct Case {
        const char* name;
        const char* quantity;
        const char* rate;
        bool kept;
        double quantityAfter;
        qint64 rateAfter;
    };
    // Each field falls back on its own. A rate of -10 keeps the old 50 while the new quantity of 4
    // is taken; "lots" keeps the quantity of 2 while the rate becomes 55. Rates after are in
    // paisas, so 48.75 is 4875. A quantity of 0 removes the line and its last two values are not
    // looked at.
    const Case cases[] = {
        {"both typed", "3.5", "48.75", true, 3.5, 4875},
        {"a quantity of 0 removes the line", "0", "60", false, 0, 0},
        {"a negative rate keeps the old rate", "4", "-10", true, 4, 5000},
        {"an unreadable quantity keeps the old quantity", "lots", "55", true, 2, 5500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draft().clearItems();
        draft().appendItem(paneLine("Chai", 2, 50));
        settle();
        ASSERT_EQ(rows().size(), 1);
        // The point is given because a click goes to the middle of the widget by default, where it
        // could land on one of the row's own buttons instead of opening the editor.
        QTest::mouseClick(rows()[0], Qt::LeftButton, {}, QPoint(20, 10));
        auto* editor = shown<NewBillLineEditorDialog>("newBillLineEditor");
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->titleLabel()->text(), "Chai");
        auto* quantity = editor->findChild<LabeledField*>("newBillEditorQuantity");
        auto* rate = editor->findChild<LabeledField*>("newBillEditorRate");
        EXPECT_EQ(quantity->text(), "2");
        EXPECT_EQ(rate->text(), "50");
        EXPECT_EQ(quantity->label()->text(), "Quantity");
        EXPECT_EQ(rate->label()->text(), "Unit Rate (" + symbol() + ")");
        typeInto(quantity, QString::fromUtf8(c.quantity));
        typeInto(rate, QString::fromUtf8(c.rate));
        editor->findChild<KitButton*>("newBillEditorApply")->click();
        settle();
        // The size is asserted first, so the line is read only where one is expected to be left.
        ASSERT_EQ(draft().items().size(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(draft().items()[0].quantity, c.quantityAfter);
            EXPECT_EQ(draft().items()[0].rate, Money::fromPaisas(c.rateAfter));
        }
    }
}

TEST_F(NewBillPaneTest, TheLineEditorAppliesOnEnterAndEscLeavesTheLine)
{
    open();
    draft().appendItem(paneLine("Chai", 2, 50));
    settle();
    rows()[0]->setFocus();
    QTest::keyClick(rows()[0], Qt::Key_Return);
    auto* editor = shown<NewBillLineEditorDialog>("newBillLineEditor");
    ASSERT_TRUE(editor) << "Enter on a line opens its editor";
    auto* quantity = editor->findChild<LabeledField*>("newBillEditorQuantity");
    // The editor takes the focus a moment after it is shown. Waiting for it here lets the next
    // check tell a late focus from a missing one.
    waitUntil([&] { return quantity->lineEdit()->hasFocus(); });
    EXPECT_TRUE(quantity->lineEdit()->hasFocus()) << "the quantity takes the keys";
    typeInto(quantity, QStringLiteral("6"));
    QTest::keyClick(quantity->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(draft().items()[0].quantity, 6) << "Enter applies";

    QTest::mouseClick(rows()[0], Qt::LeftButton, {}, QPoint(20, 10));
    editor = shown<NewBillLineEditorDialog>("newBillLineEditor");
    ASSERT_TRUE(editor);
    // The 0 is chosen because applying it would remove the line. That the line is still there with
    // its 6 shows that Esc threw the typed value away.
    typeInto(editor->findChild<LabeledField*>("newBillEditorQuantity"), QStringLiteral("0"));
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    ASSERT_EQ(draft().items().size(), 1) << "Esc changes nothing";
    EXPECT_EQ(draft().items()[0].quantity, 6);
}

// ask() returns at once with a task that ends when the clerk chooses, so the picker can be worked
// on in between and run() then collects the answer. There are three outcomes: a customer, the
// walk-in, and an empty result when it is closed without a choice.
TEST_F(NewBillPaneTest, ThePickerFindsByNameOrPhoneAndOffersTheWalkIn)
{
    open(400, 800);
    const QList<CustomerModel> customers{paneCustomer("c-1", "Khalid Mehmood", "03001234567"),
                                         paneCustomer("c-2", "Sara Khan", "03217654321"), paneCustomer("c-3", "", "0423111")};
    auto picking = NewBillCustomerPickerDialog::ask(host.get(), customers, QStringLiteral("c-2"));
    auto* picker = shown<NewBillCustomerPickerDialog>("newBillCustomerPicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->titleLabel()->text(), "Select Customer");
    // isVisibleTo asks whether the search has hidden a tile, not whether it can be seen just now,
    // so tiles scrolled out of the small window still count.
    auto names = [&] {
        QStringList out;
        for (QPushButton* tile : picker->findChildren<QPushButton*>("pickerCustomer"))
            if (tile->isVisibleTo(picker))
                out << tile->findChild<ElidedLabel*>("pickerTitle")->fullText();
        return out;
    };
    EXPECT_EQ(names(), QStringList({"Khalid Mehmood", "Sara Khan", ""}));
    // The check mark exists only on the current choice, so a missing label is the proof. With c-2
    // handed in, the walk-in has none; with no id handed in, it is the one that carries it.
    EXPECT_FALSE(picker->findChild<QPushButton*>("pickerWalkIn")->findChild<QLabel*>("pickerCheck")) << "a customer is chosen";
    auto* search = picker->findChild<LabeledField*>("pickerSearch");
    EXPECT_EQ(search->lineEdit()->placeholderText(), "Search customer by name or phone...");
    // The text is trimmed and compared without regard to letter case, against name and phone
    // alike. "03" finds both mobile numbers but not 0423111, and "042" finds the customer without
    // a name, whose title is empty.
    const std::pair<const char*, QStringList> searches[] = {
        {"  KHALID ", {"Khalid Mehmood"}}, {"khalid", {"Khalid Mehmood"}}, {"0321", {"Sara Khan"}}, {"03", {"Khalid Mehmood", "Sara Khan"}},
        {"042", {""}},
    };
    for (const auto& [typed, found] : searches) {
        typeInto(search, QString::fromUtf8(typed));
        settle();
        EXPECT_EQ(names(), found) << typed;
        EXPECT_FALSE(picker->findChild<QLabel*>("pickerNoMatch")) << typed;
    }
    typeInto(search, QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(names().isEmpty());
    ASSERT_TRUE(picker->findChild<QLabel*>("pickerNoMatch"));
    EXPECT_EQ(picker->findChild<QLabel*>("pickerNoMatch")->text(), "No matching customers found.");
    EXPECT_TRUE(picker->findChild<QPushButton*>("pickerWalkIn")->isVisible()) << "the walk-in is always offered";
    // The search is emptied so that all tiles are back and the first one, Khalid Mehmood, can be
    // clicked.
    typeInto(search, QString());
    settle();
    // A customer without a name still needs a letter, and gets C. One with a name gets its first
    // letter.
    EXPECT_EQ(NewBillCustomerPickerDialog::avatarLetter(customers[2]), "C");
    EXPECT_EQ(NewBillCustomerPickerDialog::avatarLetter(customers[1]), "S");
    picker->findChildren<QPushButton*>("pickerCustomer")[0]->click();
    const auto chosen = run(std::move(picking));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->kind, NewBillCustomerChoice::Kind::customer);
    EXPECT_EQ(chosen->customer->id, QStringLiteral("c-1"));

    auto walkingIn = NewBillCustomerPickerDialog::ask(host.get(), customers, std::nullopt);
    picker = shown<NewBillCustomerPickerDialog>("newBillCustomerPicker");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->findChild<QPushButton*>("pickerWalkIn")->findChild<QLabel*>("pickerCheck")) << "the walk-in is the choice";
    picker->findChild<QPushButton*>("pickerWalkIn")->click();
    EXPECT_EQ(run(std::move(walkingIn))->kind, NewBillCustomerChoice::Kind::walkIn);

    auto closing = NewBillCustomerPickerDialog::ask(host.get(), customers, std::nullopt);
    picker = shown<NewBillCustomerPickerDialog>("newBillCustomerPicker");
    ASSERT_TRUE(picker);
    picker->findChild<KitButton*>("pickerClose")->click();
    EXPECT_EQ(run(std::move(closing)), std::nullopt);
}

// The customer can be cleared in two ways, by the small button beside the chip and by choosing the
// walk-in in the picker. Both must leave the draft without a customer, and the clear button shows
// only while there is one.
TEST_F(NewBillPaneTest, TheCustomerChipShowsTheCustomerAndTheWalkInClearsIt)
{
    open();
    auto* chip = find<KitButton>("newBillCustomer");
    EXPECT_TRUE(chip->text().startsWith("Walk-in Customer"));
    EXPECT_FALSE(find("newBillCustomerClear")->isVisible());
    draft().setCustomer(paneCustomer("c-1", "Khalid Mehmood", "03001234567"));
    EXPECT_EQ(chip->text(), "Khalid Mehmood");
    EXPECT_TRUE(find("newBillCustomerClear")->isVisible());
    find<QToolButton>("newBillCustomerClear")->click();
    EXPECT_FALSE(draft().customer().has_value());

    draft().setCustomer(paneCustomer("c-1", "Khalid Mehmood", "03001234567"));
    chip->click();
    auto* picker = shown<NewBillCustomerPickerDialog>("newBillCustomerPicker");
    ASSERT_TRUE(picker);
    picker->findChild<QPushButton*>("pickerWalkIn")->click();
    settle();
    EXPECT_FALSE(draft().customer().has_value()) << "picking the walk-in clears the customer";
    EXPECT_TRUE(chip->text().startsWith("Walk-in Customer"));
}

TEST_F(NewBillPaneTest, QuickAddStoresTheCustomerAndSelectsIt)
{
    // The customers have to be loaded before the dialog stores a new one, as the test looks for it
    // in the provider's list at the end.
    ASSERT_TRUE(waitUntil([] { return !customersProvider().state().isLoading(); }));
    open();
    EXPECT_EQ(find<QToolButton>("newBillQuickAdd")->toolTip(), "Quick Add New Customer");
    struct Case {
        const char* name;
        std::function<void()> openDialog;
        const char* typedName;
        const char* typedPhone;
        const char* stored;
    };
    // Both ways in lead to the same dialog. The first case has blanks around the name, which must
    // be gone from the stored customer, the chip and the message.
    const Case cases[] = {
        {"the button beside the customer", [this] { find<QToolButton>("newBillQuickAdd")->click(); }, "  Nadia Pervez ",
         " 03004445556 ", "Nadia Pervez"},
        {"the picker's + New", [this] {
             find<KitButton>("newBillCustomer")->click();
             auto* picker = shown<NewBillCustomerPickerDialog>("newBillCustomerPicker");
             ASSERT_TRUE(picker);
             picker->findChild<KitButton*>("pickerNew")->click();
         }, "Imran Qureshi", "03217778889", "Imran Qureshi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round, so that the message of the first customer cannot pass for the
        // second one's.
        SnackBar::clearLast();
        c.openDialog();
        auto* dialog = shown<QuickAddCustomerDialog>("quickAddCustomerDialog");
        ASSERT_TRUE(dialog);
        typeInto(dialog->nameField(), QString::fromUtf8(c.typedName));
        typeInto(dialog->phoneField(), QString::fromUtf8(c.typedPhone));
        dialog->confirmButton()->click();
        // It is not enough to wait for any customer: in the second round Nadia Pervez is still on
        // the bill, and the wait would end before Imran Qureshi is stored. So the name is waited
        // for too.
        waitUntil([&] { return draft().customer().has_value() && draft().customer()->name == QString::fromUtf8(c.stored); });
        ASSERT_TRUE(draft().customer().has_value()) << customersProvider().lastError().value_or(QString()).toStdString();
        EXPECT_EQ(draft().customer()->name, QString::fromUtf8(c.stored)) << "stored and selected trimmed";
        EXPECT_EQ(find<KitButton>("newBillCustomer")->text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8("\u2713 ") + QString::fromUtf8(c.stored) + " added & selected");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
        bool listed = false;
        // The list is searched by id and not by name, so the customer on the bill has to be the
        // stored one and not just a copy with the same name.
        for (const CustomerModel& customer : customersProvider().state().listOrEmpty())
            listed = listed || customer.id == draft().customer()->id;
        EXPECT_TRUE(listed) << "the customer is in the store, not only on the bill";
    }

    // Cancelled, nothing changes.
    const std::optional<QString> before = draft().customer()->id;
    find<QToolButton>("newBillQuickAdd")->click();
    auto* dialog = shown<QuickAddCustomerDialog>("quickAddCustomerDialog");
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    EXPECT_EQ(draft().customer()->id, before);
}

TEST_F(NewBillPaneTest, TheDatePickerOffersFrom2020ToAYearAheadAndEscKeepsTheDate)
{
    open();
    // Today comes from the program's own Clock and not from QDate, so the test and the pane agree
    // on the day even when that clock has been set.
    const QDate today = Clock::instance().now().toLocalTime().date();
    EXPECT_EQ(find<KitButton>("newBillDate")->text(), QLocale().toString(today, "dd MMM yy"));
    find<KitButton>("newBillDate")->click();
    auto* calendar = shown<QCalendarWidget>("newBillCalendar");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
    // The range ends 365 days ahead and not on the same date next year. When a 29 February lies in
    // between, the last day is one day earlier than that date.
    EXPECT_EQ(calendar->maximumDate(), today.addDays(365));
    EXPECT_EQ(calendar->selectedDate(), today) << "the picker starts at the bill's date";
    // A day is picked as a double click or Enter on it picks it.
    calendar->setSelectedDate(QDate(2024, 2, 29));
    emit calendar->activated(QDate(2024, 2, 29));
    settle();
    // The picked day is stored as its midnight in local time, without the time of day at which it
    // was picked.
    EXPECT_EQ(draft().billDate(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(find<KitButton>("newBillDate")->text(), QLocale().toString(QDate(2024, 2, 29), "dd MMM yy"));

    find<KitButton>("newBillDate")->click();
    calendar = shown<QCalendarWidget>("newBillCalendar");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 29));
    // Selecting a day only marks it in the calendar; it takes activated() to pick it. So the 2025
    // date is marked but not picked when Esc closes the dialog, and the bill must keep 29 February
    // 2024.
    calendar->setSelectedDate(QDate(2025, 1, 1));
    QTest::keyClick(shown<QDialog>("newBillDatePicker"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(draft().billDate().date(), QDate(2024, 2, 29)) << "a dismissed picker keeps the date";
}

TEST_F(NewBillPaneTest, ABillThatCantBeHandedOnIsRefusedAndNothingIsPushed)
{
    struct Case {
        const char* name;
        bool withLine;
        const char* received;
        const char* message;
    };
    // The messages tell the reasons apart. "1,000" is refused as no number and is not read as 1 or
    // as 1000, while "-5" is a number but below 0.
    const Case cases[] = {
        {"no lines, even with a tax amount", false, "", "Please add at least one product or item"},
        {"an amount received below 0", true, "-5", "The amount received can't be below 0"},
        {"an amount received that is no number", true, "1,000", "The amount received is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // A tax of 18 as an amount gives the bill a total even without lines. The refusal must
        // therefore come from the missing lines and not from a total of zero.
        draft().setTax(18, true);
        if (c.withLine)
            draft().appendItem(paneLine("Chai", 1, 150));
        typeInto(find<LabeledField>("newBillReceived"), QString::fromUtf8(c.received));
        EXPECT_EQ(find<KitButton>("newBillSave")->text(), "SAVE && PREVIEW BILL") << "the & shows as written, not as a shortcut mark";
        // The location is noted before the click, since the check is that it has not moved,
        // whatever page the test began on.
        const QString before = routerProvider().location();
        SnackBar::clearLast();
        find<KitButton>("newBillSave")->click();
        settle();
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_EQ(routerProvider().location(), before);
        EXPECT_EQ(find<LabeledField>("newBillReceived")->text(), QString::fromUtf8(c.received)) << "the form keeps what was typed";
    }
}

// The number is looked up among the stored bills when the clerk saves, before the preview is
// pushed. On a clash the message goes both to the snack bar and to the number field, and the rest
// of the form stays as typed. A free number then lets the same form through.
TEST_F(NewBillPaneTest, ANumberHeldByAnotherBillIsRefusedAndTheFormKeepsEverything)
{
    const QString taken = storeBill(QStringLiteral("NB-CLASH-7"));
    ASSERT_FALSE(taken.isEmpty());
    open();
    draft().appendItem(paneLine("Atta 10kg", 1, 1000));
    draft().setDiscount(10, false);
    auto* number = find<LabeledField>("newBillNumber");
    // The blanks around the number must not hide the clash, so the lookup has to trim. The field
    // itself keeps them, as the check further down expects.
    typeInto(number, "  " + taken + " ");
    auto* notes = find<LabeledField>("newBillNotes");
    typeInto(notes, QStringLiteral("deliver by 5"));
    const QString before = routerProvider().location();
    find<KitButton>("newBillSave")->click();
    // The answer about the number comes later, so the message is waited for. The location is
    // checked only after it, when a preview could have been pushed.
    waitUntil([] { return !SnackBar::lastText().isEmpty(); });
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(plain(SnackBar::lastText()).contains(taken)) << "the message names the number: " << SnackBar::lastText().toStdString();
    EXPECT_EQ(plain(number->error()), plain(SnackBar::lastText()));
    EXPECT_EQ(routerProvider().location(), before) << "no preview for a number another bill holds";
    EXPECT_EQ(draft().items().size(), 1);
    EXPECT_EQ(number->text(), "  " + taken + " ");
    EXPECT_EQ(notes->text(), "deliver by 5");

    SnackBar::clearLast();
    typeInto(number, QStringLiteral("NB-FREE-8"));
    EXPECT_TRUE(number->error().isEmpty()) << "a new number clears the message";
    find<KitButton>("newBillSave")->click();
    waitUntil([] { return routerProvider().location() == "/bill_preview"; });
    ASSERT_EQ(routerProvider().location(), "/bill_preview");
    // What the preview gets travels as the extra of the topmost route. The discount is handed on
    // as money: 10% of 1000 is 100, which leaves a total of 900.
    const QVariantMap extra = routerProvider().stack().last().extra.toMap();
    EXPECT_EQ(extra.value("billNo").toString(), "NB-FREE-8");
    EXPECT_DOUBLE_EQ(extra.value("total").toDouble(), 900);
    EXPECT_DOUBLE_EQ(extra.value("discount").toDouble(), 100);
    EXPECT_EQ(extra.value("notes").toString(), "deliver by 5");
    EXPECT_EQ(draft().items().size(), 1) << "the form stays as it was under the preview";
    EXPECT_EQ(number->text(), "NB-FREE-8");
}

TEST_F(NewBillPaneTest, StartValuesProposeThisCountersNextNumberAndTheDefaultTax)
{
    setDefaultTax(17);
    open();
    // The host does not fill in the start values by itself, so the test decides when this happens
    // and can type or set something before it.
    host->pane->fillStartValues();
    // The test asks for the next number separately from the pane. The two agree only as long as
    // asking does not use a number up.
    const QString expected = run(invoicesProvider().nextBillNumber());
    ASSERT_FALSE(expected.isEmpty());
    waitUntil([&] { return !draft().billNumber().isEmpty(); });
    EXPECT_EQ(find<LabeledField>("newBillNumber")->text(), expected) << "the counter's own sequence, never the count of bills";
    EXPECT_FALSE(draft().adjustments().isTaxAmount);
    EXPECT_EQ(draft().adjustments().tax, 17);
    // The rate of 17 is already set, but 17% of an empty bill is nothing, so the pill reads "0%".
    // With 1000 on the bill it shows 170.
    EXPECT_EQ(pill("newBillTaxPill"), "0%");
    draft().appendItem(paneLine("Atta 10kg", 1, 1000));
    EXPECT_EQ(pill("newBillTaxPill"), "+" + symbol() + " 170");

    // A number typed before the start values stays; a tax already set stays.
    setDefaultTax(7.5);
    open();
    typeInto(find<LabeledField>("newBillNumber"), QStringLiteral("A-1"));
    host->pane->fillStartValues();
    settle();
    EXPECT_EQ(draft().billNumber(), "A-1");
    EXPECT_EQ(draft().adjustments().tax, 7.5);
    // A fixed 5 replaces the default 7.5%, and filling the start values once more must leave both
    // the 5 and its being an amount.
    draft().setTax(5, true);
    host->pane->fillStartValues();
    settle();
    EXPECT_EQ(draft().adjustments().tax, 5) << "the default never overwrites a tax chosen";
    EXPECT_TRUE(draft().adjustments().isTaxAmount);

    setDefaultTax(0);
    open();
    host->pane->fillStartValues();
    waitUntil([&] { return !draft().billNumber().isEmpty(); });
    EXPECT_EQ(draft().adjustments().tax, 0);
    EXPECT_TRUE(draft().adjustments().isTaxAmount) << "no default rate leaves the tax an amount";
    // Cleared by the clerk, the number is not proposed again.
    typeInto(find<LabeledField>("newBillNumber"), QString());
    // An emptied field counts as the clerk's own choice. Looking only at whether the number is
    // empty would not be enough for the pane, since it was empty before the first proposal too.
    host->pane->fillStartValues();
    settle();
    EXPECT_TRUE(draft().billNumber().isEmpty());
}

TEST_F(NewBillPaneTest, SpeaksUrduAndLaysOutInEveryLook)
{
    // Builds a filled pane for whoever takes it over: the pointer is plain, so the caller has to
    // own it, as the unique_ptr below does. The long product name is there to strain the layout.
    const auto build = [] {
        auto* h = new NewBillPaneHost;
        h->draft->appendItem(paneLine("Atta 10kg", 1, 1000));
        h->draft->appendItem(paneLine("Sugar", 1.5, 120));
        h->draft->appendItem(paneLine("Basmati Rice Premium Quality 5kg Bag", 2, 1450));
        h->draft->setDiscount(10, false);
        h->draft->setTax(16, false);
        h->draft->setCustomer(paneCustomer("c-1", "Khalid Mehmood", "03001234567"));
        h->draft->setReceivedText(QStringLiteral("5000"));
        return h;
    };
    renderLooks("new_bill_pane", build, {}, kWindowLooks);
    renderLooks("new_bill_pane_empty", [] { return new NewBillPaneHost; }, {}, kWindowLooks);

    chooseLanguage(QStringLiteral("ur"));
    std::unique_ptr<NewBillPaneHost> urdu(build());
    urdu->resize(1366, 768);
    urdu->show();
    settle();
    // These are the shop's own words, which stay as they were typed in any language. Whatever
    // other English is still shown is a text without its translation, and the failure lists it.
    const QStringList typed{"Atta 10kg", "Sugar", "Basmati Rice Premium Quality 5kg Bag", "Khalid Mehmood"};
    QStringList english;
    for (const QString& text : englishTextsShown(urdu.get()))
        if (!typed.contains(plain(text)))
            english << text;
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
    expectSoundLayout("new_bill_pane_urdu_words", *urdu);
    renderPng(*urdu, "new_bill_pane_urdu_words", 1366, 768);
    // The phone width is tried on the same pane by resizing it, so the layout also has to hold
    // when an open window is made narrow.
    urdu->resize(400, 800);
    expectSoundLayout("new_bill_pane_urdu_words_phone", *urdu);
    renderPng(*urdu, "new_bill_pane_urdu_words_phone", 400, 800);
    urdu.reset();
    chooseLanguage(QStringLiteral("en"));
}

TEST_F(NewBillPaneTest, TheBankRowSpeaksUrduAndLaysOutInEveryLook)
{
    // The accounts are added only after the first load is done, so that a late load cannot mix
    // with them.
    ASSERT_TRUE(waitUntil([] { return bankAccountsProvider().state().loaded(); }));
    // One short and one very long bank name, so the chips are laid out at both extremes.
    for (const auto& [name, number] : {std::pair{"HBL", "0012"}, std::pair{"Meezan Bank Limited Islamic Banking Branch Gulberg", "01020304050607"}})
        ASSERT_TRUE(run(bankAccountsProvider().addBank({.accountNumber = number, .accountTitle = "Shop", .bankName = name})));
    const auto build = [] {
        auto* h = new NewBillPaneHost;
        h->draft->appendItem(paneLine("Atta 10kg", 1, 1000));
        h->draft->setPaymentMethod(QStringLiteral("Bank"));
        // The same builder serves both halves of the test. Once the accounts are deleted further
        // down, it gives a pane paid by bank with no account to choose.
        if (const QList<BankAccountModel> accounts = bankAccountsProvider().state().listOrEmpty(); !accounts.isEmpty())
            h->draft->setBank(accounts.first());
        return h;
    };
    renderLooks("new_bill_pane_bank", build, {}, kWindowLooks);

    // The bank names and numbers are the shop's own words.
    const auto expectUrdu = [&](const QString& shown) {
        chooseLanguage(QStringLiteral("ur"));
        std::unique_ptr<NewBillPaneHost> urdu(build());
        urdu->resize(1366, 768);
        urdu->show();
        settle();
        QStringList typed{QStringLiteral("Atta 10kg")};
        // The words on the chips are taken from the pane itself, so the test need not know how a
        // name and a number are put together. They are left out of the search for untranslated
        // text.
        for (KitButton* chip : urdu->findChildren<KitButton*>("newBillBankChip"))
            typed << plain(chip->text());
        QStringList english;
        for (const QString& text : englishTextsShown(urdu.get()))
            if (!typed.contains(plain(text)))
                english << text;
        EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
        expectSoundLayout(shown, *urdu);
        renderPng(*urdu, shown, 1366, 768);
        urdu->resize(400, 800);
        expectSoundLayout(shown + "_phone", *urdu);
        renderPng(*urdu, shown + "_phone", 400, 800);
        // The pane is destroyed before the language goes back to English, so it does not have to
        // change its texts once more.
        urdu.reset();
        chooseLanguage(QStringLiteral("en"));
    };
    expectUrdu("new_bill_pane_bank_urdu_words");

    // With the accounts gone, the pictures and the Urdu check are repeated for the row without a
    // bank, which has words of its own to translate and lay out.
    for (const BankAccountModel& account : bankAccountsProvider().state().listOrEmpty())
        ASSERT_TRUE(run(bankAccountsProvider().deleteBank(*account.id)));
    renderLooks("new_bill_pane_no_bank", build, {}, kWindowLooks);
    expectUrdu("new_bill_pane_no_bank_urdu_words");
}

TEST_F(NewBillPaneTest, TheDialogsLayOutInEveryLook)
{
    const auto build = [] {
        auto* h = new NewBillPaneHost;
        h->draft->appendItem(paneLine("Atta 10kg", 1, 1000));
        return h;
    };
    // The callback brings the page to the state to be pictured and returns the dialog it opened,
    // so that the picture is of the dialog. The click is made near the row's corner, away from its
    // middle, as in the editor's test above.
    renderLooks("new_bill_line_editor", build, [](QWidget& w) -> QWidget* {
        auto* row = w.findChild<NewBillPaneLineRow*>();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
        settle();
        return w.findChild<NewBillLineEditorDialog*>();
    }, kWindowLooks);
    // The customers handed to the picker here are whatever the store holds, since this test adds
    // none. Settling after the click gives the dialog time to exist before it is looked up.
    renderLooks("new_bill_customer_picker", build, [](QWidget& w) -> QWidget* {
        w.findChild<KitButton*>("newBillCustomer")->click();
        settle();
        return w.findChild<NewBillCustomerPickerDialog*>();
    }, kWindowLooks);
}

} // namespace
} // namespace tv
