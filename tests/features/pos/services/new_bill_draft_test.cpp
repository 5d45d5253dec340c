// The bill written by hand on the new-bill screen: its amounts by the one rule of every bill, the
// line steppers and editor's rules, why it can't be handed on, and the map the preview gets.
#include "features/pos/services/new_bill_draft.h"

#include "support/money_printer.h"

#include <QtCore/QSet>
#include <gtest/gtest.h>

namespace tv {
namespace {

// Rates come in whole paisas so that no rounding happens before the code under test does its own.
// The product id is assigned only when a pointer is passed, so a line typed by hand keeps the
// item's default id.
TransactionItem billLine(const char* name, double quantity, qint64 ratePaisas, const char* productId = nullptr)
{
    TransactionItem item;
    if (productId)
        item.productId = QString::fromUtf8(productId);
    item.name = QString::fromUtf8(name);
    item.quantity = quantity;
    item.rate = Money::fromPaisas(ratePaisas);
    return item;
}

// The default, written as {} in the rows, is an amount of 0 and so leaves the bill unchanged. With
// isAmount false the value is a percentage: {10, false} is 10 %, {150, true} is 150 rupees.
struct AdjustmentValue {
    double value = 0;
    bool isAmount = true;
};

// The rows fill this struct by position, so a field added anywhere but at the end shifts the
// values after it. Inputs come first and are in rupees or percent; the expected figures that
// follow are in paisas.
struct BillCase {
    const char* name;
    QList<TransactionItem> lines;
    AdjustmentValue discount;
    AdjustmentValue tax;
    AdjustmentValue other;
    const char* paymentMethod;
    const char* receivedText;
    // In each row the invoice is items less discount plus tax plus other charges. For the worked
    // example that is 100000 - 10000 + 14400 + 5000 = 109400.
    qint64 itemsTotal, discountAmount, taxAmount, otherAmount, invoice, received, change; // paisas
};

TEST(NewBillDraftTest, WorksOutEveryAmountInPaisasByTheRuleOfEveryBill)
{
    // One line of Rs 1,000, which is 100000 paisas, so that percentages can be checked by eye.
    const QList<TransactionItem> thousand{billLine("Atta 10kg", 1, 100000)};
    // The order of the steps shows in the figures: 16 % tax is taken on 90000 after the discount,
    // giving 14400, while 5 % other charges are taken on the full 100000, giving 5000. Rounding
    // shows in the Soap row: 12.5 % of 9999 is 1249.875 and becomes 1250, then 16 % of 8749 is
    // 1399.84 and becomes 1400. In the quantities row 1.5 x 33333 is 49999.5, which rounds up to
    // 50000 before the 2000 for salt is added.
    const BillCase cases[] = {
        {"the worked example: 10 % off, 16 % tax after it, 5 % other charges", thousand, {10, false}, {16, false}, {5, false},
         "Cash", "", 100000, 10000, 14400, 5000, 109400, 109400, 0},
        {"a discount as an amount", thousand, {150, true}, {}, {}, "Cash", "", 100000, 15000, 0, 0, 85000, 85000, 0},
        {"a discount larger than the items gives only the items, and a percent tax on a base of 0 is 0", thousand, {1200, true}, {10, false},
         {}, "Cash", "", 100000, 100000, 0, 0, 0, 0, 0},
        {"other charges as a percent are of the items before the discount", thousand, {100, true}, {}, {2, false}, "Cash", "", 100000,
         10000, 0, 2000, 92000, 92000, 0},
        {"fractional percentages are rounded once, half away from zero, to the paisa", {billLine("Soap", 1, 9999)}, {12.5, false},
         {16, false}, {}, "Cash", "", 9999, 1250, 1400, 0, 10149, 10149, 0},
        {"fractional quantities", {billLine("Sugar", 1.5, 33333), billLine("Salt", 0.25, 8000)}, {}, {}, {}, "Cash", "", 52000, 0, 0,
         0, 52000, 52000, 0},
        {"a tax amount on an empty bill", {}, {}, {18, true}, {}, "Cash", "", 0, 0, 1800, 0, 1800, 1800, 0},
        {"a negative discount is no discount", thousand, {-50, true}, {}, {}, "Cash", "", 100000, 0, 0, 0, 100000, 100000, 0},
        {"received 2000 on 1094 gives 906 back", thousand, {10, false}, {16, false}, {5, false}, "Cash", "2000", 100000, 10000, 14400,
         5000, 109400, 200000, 90600},
        {"received less than the bill gives nothing back", thousand, {}, {}, {}, "Bank", " 500 ", 100000, 0, 0, 0, 100000, 50000, 0},
        {"an empty received field is paid in full", thousand, {}, {}, {}, "Online", "  ", 100000, 0, 0, 0, 100000, 100000, 0},
        {"credit receives nothing, whatever is typed", thousand, {}, {}, {}, "Credit", "500", 100000, 0, 0, 0, 100000, 0, 0},
    };
    for (const BillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new draft for each row keeps the discount, method or received text of one case from
        // reaching the next.
        NewBillDraft draft;
        for (const TransactionItem& line : c.lines)
            draft.appendItem(line);
        draft.setDiscount(c.discount.value, c.discount.isAmount);
        draft.setTax(c.tax.value, c.tax.isAmount);
        draft.setOtherCharges(c.other.value, c.other.isAmount);
        draft.setPaymentMethod(QString::fromUtf8(c.paymentMethod));
        // The text goes in untrimmed, just as typed. Blank text, spaces included, counts as the
        // whole invoice being received, and " 500 " is read as 500.
        draft.setReceivedText(QString::fromUtf8(c.receivedText));
        EXPECT_EQ(draft.itemsTotal(), Money::fromPaisas(c.itemsTotal));
        EXPECT_EQ(draft.discountAmount(), Money::fromPaisas(c.discountAmount));
        EXPECT_EQ(draft.taxAmount(), Money::fromPaisas(c.taxAmount));
        EXPECT_EQ(draft.otherChargesAmount(), Money::fromPaisas(c.otherAmount));
        EXPECT_EQ(draft.invoiceAmount(), Money::fromPaisas(c.invoice));
        EXPECT_EQ(draft.receivedAmount(), Money::fromPaisas(c.received));
        // Change is what was received above the invoice and never goes below 0: 200000 - 109400
        // gives 90600, but 50000 on a bill of 100000 gives 0, not -50000.
        EXPECT_EQ(draft.changeAmount(), Money::fromPaisas(c.change));
    }
}

// Credit only masks the typed amount while it is chosen. If choosing it cleared the text, going
// back to Cash would read the empty field as paid in full and show 1000 instead of 500.
TEST(NewBillDraftTest, SwitchingBackFromCreditUsesTheTypedAmountAgain)
{
    NewBillDraft draft;
    draft.appendItem(billLine("Atta", 1, 100000));
    draft.setReceivedText(QStringLiteral("500"));
    draft.setPaymentMethod(NewBillDraft::kCredit);
    EXPECT_EQ(draft.receivedAmount(), Money{});
    EXPECT_EQ(draft.receivedText(), "500") << "the text stays";
    draft.setPaymentMethod(QStringLiteral("Cash"));
    EXPECT_EQ(draft.receivedAmount(), Money::fromRupees(500));
}

TEST(NewBillDraftTest, RefusesToHandOnABillWithoutLinesOrWithAReceivedAmountThatIsNoAmount)
{
    struct Case {
        const char* name;
        bool withLine;
        const char* method;
        const char* received;
        // Holds the exact message shown to the user, or nullopt when the bill may be handed on.
        std::optional<QString> refusal;
        // Stands last with a default so that only the rows with an account need to name it.
        bool withBank = false;
    };
    // The "letters received" row uses Bank without an account and still expects the message about
    // the number, so the received text is checked before the account. "1,000" is refused because a
    // thousands separator is not accepted; the spaces around " 2000.50 " are.
    const Case cases[] = {
        {"no lines, even with a tax amount", false, "Cash", "", QStringLiteral("Please add at least one product or item")},
        {"a negative amount received", true, "Cash", "-5", QStringLiteral("The amount received can't be below 0")},
        {"a mistyped amount received is not read as paid in full", true, "Cash", "1,000", QStringLiteral("The amount received is not a number")},
        {"letters received", true, "Bank", "abc", QStringLiteral("The amount received is not a number")},
        {"on credit the received text is not used", true, "Credit", "abc", std::nullopt},
        {"paid in full", true, "Cash", "", std::nullopt},
        {"an amount received", true, "Cash", " 2000.50 ", std::nullopt},
        {"by bank into no account", true, "Bank", "", NewBillDraft::kChooseBank},
        {"online into no account", true, "Online", "", NewBillDraft::kChooseBank},
        {"by bank into an account", true, "Bank", "", std::nullopt, true},
        {"online into an account", true, "Online", "", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewBillDraft draft;
        // Every case carries a tax of Rs 18, so even the bill without lines has a total above 0.
        // Its refusal must therefore come from the missing lines and not from an empty total.
        draft.setTax(18, true);
        if (c.withLine)
            draft.appendItem(billLine("Tea", 1, 15000));
        draft.setPaymentMethod(QString::fromUtf8(c.method));
        draft.setReceivedText(QString::fromUtf8(c.received));
        if (c.withBank)
            draft.setBank(BankAccountModel{.id = QStringLiteral("b-hbl"), .bankName = QStringLiteral("HBL")});
        EXPECT_EQ(draft.refusal(), c.refusal);
    }
}

// Plus and minus move the quantity by 1, and a result of 0 or less takes the line out. Positions
// shift after a removal, so the later steps address the tea line as index 0.
TEST(NewBillDraftTest, StepsALineDownToNothingAndUpWithoutLimit)
{
    NewBillDraft draft;
    draft.appendItem(billLine("Tea", 1, 15000, "p-tea"));
    draft.appendItem(billLine("Sugar", 1.5, 12000, "p-sugar"));
    // 1.5 less 1 leaves 0.5, which is still above 0, so the line stays with its rate and product
    // id.
    draft.stepItem(1, false);
    // ASSERT rather than EXPECT, because the next checks index the list and must not run if the
    // line is gone.
    ASSERT_EQ(draft.items().size(), 2);
    EXPECT_EQ(draft.items()[1].quantity, 0.5);
    EXPECT_EQ(draft.items()[1].rate, Money::fromRupees(120)) << "the rate stays";
    EXPECT_EQ(draft.items()[1].productId, QStringLiteral("p-sugar"));
    draft.stepItem(1, false);
    ASSERT_EQ(draft.items().size(), 1) << "0.5 less 1 removes the line";
    draft.stepItem(0, true);
    EXPECT_EQ(draft.items()[0].quantity, 2);
    draft.stepItem(0, false);
    // The first minus takes 2 to 1, this one takes 1 to 0 and removes the last line.
    draft.stepItem(0, false);
    EXPECT_TRUE(draft.items().isEmpty()) << "a line of 1 is removed by minus";
    // The list is empty here, so index 3 lies outside it; the step must be ignored, neither adding
    // a line nor reading past the end.
    draft.stepItem(3, true);
    EXPECT_TRUE(draft.items().isEmpty()) << "a line that is not there changes nothing";
}

TEST(NewBillDraftTest, TheEditorsValuesFollowTheLineRules)
{
    struct Case {
        const char* name;
        // An empty optional stands for editor text that could not be read as a number, which is
        // different from a 0 that was typed.
        std::optional<double> quantity;
        std::optional<Money> rate;
        bool kept;
        double quantityAfter;
        Money rateAfter;
    };
    // Quantity and rate are judged separately, so one bad field doesn't throw away the other: 4
    // with a rate of -10 keeps the new quantity and the old Rs 50. Zero means different things in
    // the two fields, as a quantity of 0 removes the line while a rate of 0 is a valid price.
    const Case cases[] = {
        {"both read", 3.5, Money::fromPaisas(4875), true, 3.5, Money::fromPaisas(4875)},
        {"a quantity of 0 removes the line", 0.0, Money::fromRupees(60), false, 0, {}},
        {"a negative quantity removes the line", -2.0, std::nullopt, false, 0, {}},
        {"a negative rate keeps the old rate", 4.0, Money::fromRupees(-10), true, 4, Money::fromRupees(50)},
        {"an unreadable quantity keeps the old quantity", std::nullopt, Money::fromRupees(55), true, 2, Money::fromRupees(55)},
        {"an unreadable rate keeps the old rate", 1.0, std::nullopt, true, 1, Money::fromRupees(50)},
        {"a quantity that is not finite keeps the old quantity", std::numeric_limits<double>::infinity(), std::nullopt, true, 2,
         Money::fromRupees(50)},
        {"a rate of 0 is taken", 1.0, Money{}, true, 1, Money{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewBillDraft draft;
        draft.appendItem(billLine("Chai", 2, 5000, "p-chai"));
        draft.editItem(0, c.quantity, c.rate);
        ASSERT_EQ(draft.items().size(), c.kept ? 1 : 0);
        // A removed line has nothing left to compare, and indexing the empty list would be out of
        // bounds.
        if (!c.kept)
            continue;
        EXPECT_EQ(draft.items()[0].quantity, c.quantityAfter);
        EXPECT_EQ(draft.items()[0].rate, c.rateAfter);
        EXPECT_EQ(draft.items()[0].name, "Chai");
        EXPECT_EQ(draft.items()[0].productId, QStringLiteral("p-chai"));
    }
}

TEST(NewBillDraftTest, WritesQuantitiesAsTheyAreHeld)
{
    // Whole numbers carry no decimal point and fractions no trailing zeros. Each value here is
    // exact in binary, so the expected text doesn't hinge on how a double is rounded.
    const std::pair<double, const char*> cases[] = {{2, "2"}, {0.5, "0.5"}, {1.25, "1.25"}, {12, "12"}, {2.5, "2.5"}, {0.125, "0.125"}};
    for (const auto& [quantity, text] : cases)
        EXPECT_EQ(NewBillDraft::quantityText(quantity), QString::fromUtf8(text)) << quantity;
}

TEST(NewBillDraftTest, HandsThePreviewEveryKeyWithTheAmountsShown)
{
    NewBillDraft draft;
    draft.appendItem(billLine("Atta 10kg", 1, 100000, "p-atta"));
    draft.setDiscount(10, false);
    draft.setTax(16, false);
    draft.setOtherCharges(5, false);
    draft.setReceivedText(QStringLiteral("2000"));
    draft.setNotes(QStringLiteral("  deliver by 5 "));
    draft.setBillNumber(QStringLiteral("  INV-77 "));
    const QDateTime day(QDate(2026, 3, 14), QTime(0, 0));
    draft.setBillDate(day);

    QVariantMap m = draft.billPreviewExtra();
    // The whole key set is compared, so an extra key fails the test as surely as a missing one.
    // With no account chosen, bankId and bankName must not be there.
    const QSet<QString> keys{"billNo", "date", "party", "partyName", "partyPhone", "customerId", "paymentMethod", "items", "discount",
                             "isDiscountAmount", "tax", "isTaxAmount", "otherCharges", "total", "receivedAmount", "changeAmount", "notes"};
    EXPECT_EQ(QSet<QString>(m.keyBegin(), m.keyEnd()), keys);
    EXPECT_EQ(m["billNo"].toString(), "INV-77");
    EXPECT_EQ(m["date"].toDateTime(), day);
    // The key is present, as the set above shows, but its value is an invalid QVariant. A reader
    // has to test the value, not just the key.
    EXPECT_FALSE(m["party"].isValid()) << "a walk-in sale has no party";
    EXPECT_EQ(m["partyName"].toString(), "Walk-in / Cash Customer");
    EXPECT_EQ(m["partyPhone"].toString(), QString());
    EXPECT_FALSE(m["customerId"].isValid());
    EXPECT_EQ(m["paymentMethod"].toString(), "Cash");
    const QVariantList items = m["items"].toList();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].value<TransactionItem>(), draft.items()[0]);
    // The percentages entered above leave the draft as rupee amounts: 10 % of 1000 is 100, 16 % of
    // 900 is 144 and 5 % of 1000 is 50. The two flags must then say "amount", or a reader would
    // take 100 as 100 %.
    EXPECT_DOUBLE_EQ(m["discount"].toDouble(), 100);
    EXPECT_TRUE(m["isDiscountAmount"].toBool()) << "the discount goes as an amount";
    EXPECT_DOUBLE_EQ(m["tax"].toDouble(), 144);
    EXPECT_TRUE(m["isTaxAmount"].toBool());
    EXPECT_DOUBLE_EQ(m["otherCharges"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(m["total"].toDouble(), 1094);
    EXPECT_DOUBLE_EQ(m["receivedAmount"].toDouble(), 2000);
    EXPECT_DOUBLE_EQ(m["changeAmount"].toDouble(), 906);
    EXPECT_EQ(m["notes"].toString(), "deliver by 5");

    CustomerModel khalid;
    khalid.id = QStringLiteral("c-khalid");
    khalid.name = QStringLiteral("Khalid");
    khalid.phoneNumber = QStringLiteral("03001234567");
    draft.setCustomer(khalid);
    draft.setBillNumber(QStringLiteral("   "));
    draft.setPaymentMethod(NewBillDraft::kCredit);
    // The map is a snapshot, so it has to be built again after the draft changes.
    m = draft.billPreviewExtra();
    EXPECT_EQ(m["billNo"].toString(), "1") << "a blank number goes as 1";
    EXPECT_EQ(m["party"].value<CustomerModel>().id, khalid.id);
    EXPECT_EQ(m["partyName"].toString(), "Khalid");
    EXPECT_EQ(m["partyPhone"].toString(), "03001234567");
    EXPECT_EQ(m["customerId"].toString(), "c-khalid");
    EXPECT_EQ(m["paymentMethod"].toString(), "Credit");
    // The text "2000" set earlier is still in the draft; credit overrides it here, and the change
    // falls to 0 with it.
    EXPECT_DOUBLE_EQ(m["receivedAmount"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(m["changeAmount"].toDouble(), 0);
}

TEST(NewBillDraftTest, HandsTheBankOnOnlyWithAMethodThatPaysIntoIt)
{
    NewBillDraft draft;
    draft.appendItem(billLine("Tea", 1, 15000));
    // Set once, before the loop, so each pass changes only the method and the bank keys can be
    // seen to come and go with it.
    draft.setBank(BankAccountModel{.id = QStringLiteral("b-hbl"), .bankName = QStringLiteral("HBL"), .accountNumber = QStringLiteral("0012")});
    const std::pair<const char*, bool> cases[] = {{"Cash", false}, {"Bank", true}, {"Online", true}, {"Credit", false}};
    for (const auto& [method, paysIntoBank] : cases) {
        SCOPED_TRACE(method);
        draft.setPaymentMethod(QString::fromUtf8(method));
        const QVariantMap m = draft.billPreviewExtra();
        // Asks for the key itself, since a method that pays into no account must leave it out and
        // not send it empty.
        EXPECT_EQ(m.contains("bankId"), paysIntoBank);
        EXPECT_EQ(m.contains("bankName"), paysIntoBank);
        if (paysIntoBank) {
            EXPECT_EQ(m["bankId"].toString(), "b-hbl");
            EXPECT_EQ(m["bankName"].toString(), "HBL");
        }
    }
    EXPECT_TRUE(draft.bank()) << "the account is kept while another method is chosen";
}

} // namespace
} // namespace tv
