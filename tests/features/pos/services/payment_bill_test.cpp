// The payment screen's arithmetic: the cash keypad's text, whether a tab lets the bill go on, and
// the one bill map the preview stores the sale from, tab by tab.
#include "features/pos/services/cash_keypad.h"
#include "features/pos/services/payment_bill.h"

#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The result of fromDouble is unwrapped without a check, so pass only figures that are valid
// amounts.
Money payRs(double amount)
{
    return Money::fromDouble(amount).value();
}

TEST(CashKeypad, TypingBackspaceAndTheExactTotal)
{
    struct Step {
        const char* before;
        char key; // '<' backspace
        const char* after;
    };
    // The text stays a well-formed number after each key. A point on empty text gets a leading 0,
    // a second point is dropped, a digit replaces a lone "0", and a key that is neither digit nor
    // point changes nothing. Deleting the last digit leaves "0", while text that was already empty
    // stays empty.
    const Step steps[] = {
        {"", '.', "0."}, {"0.", '.', "0."}, {"0", '5', "5"}, {"5", '0', "50"}, {"5", '<', "0"},
        {"0", '<', "0"}, {"", '<', ""},     {"12", 'x', "12"}, {"1.2", '5', "1.25"},
    };
    for (const Step& s : steps) {
        // Names the text and the key in a failure, as the steps have no title of their own.
        SCOPED_TRACE(testing::Message() << '"' << s.before << "\" + " << s.key);
        const QString before = QString::fromLatin1(s.before);
        const QString after = s.key == '<' ? cash_keypad::backspaced(before) : cash_keypad::tapped(before, QChar::fromLatin1(s.key));
        EXPECT_EQ(after, QString::fromLatin1(s.after));
    }
    // The text for the exact total is in whole rupees, rounded to the nearest: 1234.40 goes down
    // to 1234 and 1234.60 up to 1235.
    EXPECT_EQ(cash_keypad::exactTotalText(payRs(1234.40)), "1234");
    EXPECT_EQ(cash_keypad::exactTotalText(payRs(1234.60)), "1235");
    // The fallback of -1 tells "read as 0" apart from "not read at all". With a fallback of 0 the
    // check would pass even if "0." were refused.
    EXPECT_EQ(cash_keypad::valueOf("0.").value_or(Money::fromRupees(-1)), Money{});
    EXPECT_FALSE(cash_keypad::valueOf("").has_value());
}

// Two tea at Rs 100 less 10 % and one dozen eggs at Rs 300. One line has a percent discount and no
// unit, the other a unit and no discount, so each rule of linesOf can be seen alone.
CartState payBasket()
{
    CartState basket;
    CartLineItem tea;
    tea.lineKey = "tea";
    tea.productId = "p-tea";
    tea.name = "Tea";
    tea.quantity = 2;
    tea.retailUnitPrice = Money::fromRupees(100);
    tea.discount = 10;
    tea.isDiscountPercent = true;
    basket.lines.put(tea);
    CartLineItem eggs;
    eggs.lineKey = "eggs";
    eggs.productId = "p-eggs";
    eggs.name = "Eggs";
    eggs.quantity = 1;
    eggs.unitName = "Dozen";
    eggs.unitMultiplier = 12;
    eggs.retailUnitPrice = Money::fromRupees(300);
    basket.lines.put(eggs);
    return basket;
}

// The discount is folded into the rate, 100 less 10 % being 90, while the quantity stays 2. The
// unit is put into the name in brackets, and a line without a unit keeps its plain name.
TEST(PaymentBill, LinesCarryTheirNetRateAndTheirUnit)
{
    const QList<TransactionItem> lines = payment_bill::linesOf(payBasket(), {});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].name, "Tea");
    EXPECT_EQ(lines[0].quantity, 2);
    EXPECT_EQ(lines[0].rate, Money::fromRupees(90));
    EXPECT_EQ(lines[1].name, "Eggs (Dozen)");
    EXPECT_EQ(lines[1].productId, QString("p-eggs"));
}

TEST(PaymentBill, EachTabGoesOnOnlyWhenItsMoneyAndPartyAreThere)
{
    using R = payment_bill::Refusal;
    CustomerModel ali;
    ali.id = "c-ali";
    ali.name = "Ali";
    BankAccountModel hbl;
    hbl.id = "b-1";
    hbl.bankName = "HBL";
    struct Case {
        const char* what;
        PaymentChoice choice;
        // nullopt means the tab lets the bill go on.
        std::optional<R> refusal;
    };
    // Cash needs at least the total: 99.99 on 100 is short and 100 is enough, and on a bill of 0
    // an empty field is enough too. A partial payment must lie strictly between 0 and the total,
    // so 100 of 100 is refused, and "abc" gets the same refusal. Bank goes on without a party,
    // while credit and partial need one. A partial payment asks for an account only when
    // partialAccount is "bank".
    const Case cases[] = {
        {"cash, nothing typed", {.tab = PaymentTab::cash, .grandTotal = payRs(100)}, R::cashShort},
        {"cash, too little", {.tab = PaymentTab::cash, .grandTotal = payRs(100), .enteredAmount = "99.99"}, R::cashShort},
        {"cash, enough", {.tab = PaymentTab::cash, .grandTotal = payRs(100), .enteredAmount = "100"}, std::nullopt},
        {"a bill of 0 with nothing typed", {.tab = PaymentTab::cash}, std::nullopt},
        {"bank without an account", {.tab = PaymentTab::bank, .grandTotal = payRs(100)}, R::noBank},
        {"bank", {.tab = PaymentTab::bank, .grandTotal = payRs(100), .bank = hbl}, std::nullopt},
        {"credit without a party", {.tab = PaymentTab::credit, .grandTotal = payRs(100)}, R::noParty},
        {"credit", {.tab = PaymentTab::credit, .grandTotal = payRs(100), .customer = ali}, std::nullopt},
        {"partial without a party", {.tab = PaymentTab::partial, .grandTotal = payRs(100), .partialAmount = "40"}, R::partialNoParty},
        {"partial of all", {.tab = PaymentTab::partial, .grandTotal = payRs(100), .customer = ali, .partialAmount = "100"}, R::partialOutOfRange},
        {"partial of nothing", {.tab = PaymentTab::partial, .grandTotal = payRs(100), .customer = ali, .partialAmount = "abc"}, R::partialOutOfRange},
        {"partial into no bank",
         {.tab = PaymentTab::partial, .grandTotal = payRs(100), .customer = ali, .partialAmount = "40", .partialAccount = "bank"},
         R::partialNoBank},
        {"partial in cash", {.tab = PaymentTab::partial, .grandTotal = payRs(100), .customer = ali, .partialAmount = "40"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(payment_bill::refusal(c.choice), c.refusal);
    }
}

TEST(PaymentBill, TheMapNamesThePartyAndTheMoneyOfEachTab)
{
    CustomerModel ali;
    ali.id = "c-ali";
    ali.name = "Ali";
    ali.phoneNumber = "0300";
    SupplierModel rafiq;
    rafiq.id = "s-1";
    rafiq.name = "Rafiq";
    BankAccountModel sample;
    sample.id = "b-1";
    sample.bankName = "Sample Bank";
    sample.accountNumber = "0123";
    struct Case {
        const char* what;
        PaymentChoice choice;
        const char* method;
        // Kept as QVariant because {} expects an invalid value, which is also what a map returns
        // for a key it doesn't hold. An empty string would not be equal to it.
        QVariant bankName, bankId;
        // Paid is what settles the bill and received is what was handed over. In the first row
        // 1500 is received, 1000 of it is paid and 500 goes back as change.
        double paid, remaining, received, change;
        const char* partyName;
        QVariant customerId, supplierId;
    };
    // An account left over from another tab still gives its name on a cash bill, but its id is
    // sent only when the money goes into it, by bank or as a partial payment to the bank. A
    // supplier counts on credit and is passed over on cash, where the party stays the walk-in
    // customer. On the partial tab 400 of 1000 is paid and 600 remains.
    const Case cases[] = {
        {"cash with change", {.tab = PaymentTab::cash, .grandTotal = payRs(1000), .enteredAmount = "1500"}, "Cash", {}, {}, 1000, 0, 1500, 500,
         "Walk-in / Cash Customer", {}, {}},
        {"cash with an account still chosen and a supplier ignored",
         {.tab = PaymentTab::cash, .grandTotal = payRs(1000), .enteredAmount = "1000", .supplier = rafiq, .bank = sample}, "Cash", "Sample Bank", {},
         1000, 0, 1000, 0, "Walk-in / Cash Customer", {}, {}},
        {"bank, walk-in", {.tab = PaymentTab::bank, .grandTotal = payRs(1000), .bank = sample}, "Bank Transfer", "Sample Bank", "b-1", 1000, 0, 1000,
         0, "Walk-in Customer (Sample Bank)", {}, {}},
        {"credit to a supplier", {.tab = PaymentTab::credit, .grandTotal = payRs(1000), .supplier = rafiq}, "Credit", {}, {}, 0, 1000, 0, 0, "Rafiq",
         {}, "s-1"},
        {"partial in cash", {.tab = PaymentTab::partial, .grandTotal = payRs(1000), .customer = ali, .partialAmount = "400"}, "Partial Payment",
         "Cash in Hand", {}, 400, 600, 400, 0, "Ali", "c-ali", {}},
        {"partial into a bank",
         {.tab = PaymentTab::partial, .grandTotal = payRs(1000), .customer = ali, .bank = sample, .partialAmount = "400", .partialAccount = "bank"},
         "Partial Payment", "Sample Bank", "b-1", 400, 600, 400, 0, "Ali", "c-ali", {}},
    };
    // The basket and its lines are the same for every tab, so differences between the maps come
    // from the payment choice alone.
    const CartState basket = payBasket();
    const QList<TransactionItem> lines = payment_bill::linesOf(basket, {});
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariantMap m = payment_bill::billExtra(c.choice, basket, lines, "INV-K7Q2-0001", when);
        EXPECT_EQ(m.value("paymentMethod").toString(), QString::fromLatin1(c.method));
        // Compared as QVariant and not as text, because toString() would turn a missing name and
        // an empty one into the same thing.
        EXPECT_EQ(m.value("bankName"), c.bankName);
        EXPECT_EQ(m.value("bankId"), c.bankId);
        EXPECT_EQ(m.value("paidAmount").toDouble(), c.paid);
        EXPECT_EQ(m.value("remainingBalance").toDouble(), c.remaining);
        EXPECT_EQ(m.value("receivedAmount").toDouble(), c.received);
        EXPECT_EQ(m.value("changeAmount").toDouble(), c.change);
        EXPECT_EQ(m.value("partyName").toString(), QString::fromLatin1(c.partyName));
        EXPECT_EQ(m.value("customerId"), c.customerId);
        EXPECT_EQ(m.value("supplierId"), c.supplierId);
        // The total is the grand total of the choice and is not added up from the lines, which
        // here come to 2 x 90 + 300 = 480.
        EXPECT_EQ(m.value("total").toDouble(), 1000);
        EXPECT_TRUE(m.value("isFromPos").toBool());
        EXPECT_EQ(m.value("invoiceMode").toString(), "normal");
        EXPECT_EQ(m.value("items").toList().size(), 2);
    }
    // A walk-in bank sale has two places for a phone: the flat partyPhone stays empty, while the
    // party object carries the account number in its phone field. Code that reads the phone from
    // the party gets that number instead.
    const QVariantMap bank = payment_bill::billExtra({.tab = PaymentTab::bank, .grandTotal = payRs(1000), .bank = sample}, basket, lines, "X", when);
    EXPECT_EQ(bank.value("partyPhone").toString(), "");
    EXPECT_EQ(bank.value("party").value<CustomerModel>().phoneNumber, "0123") << "the walk-in party of a bank sale holds the account's number";
}

} // namespace
} // namespace tv
