// An edit of a saved bill: the steppers, the figures and refund it shows, and the kept and
// returned lines handed to the invoice store.
#include "features/pos/services/bill_return_edit.h"

#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// A null product or name leaves that field unset, which differs from an empty text. The line total
// is the rate times the quantity, so a quantity of -1 at 100 gives -100.
InvoiceItemModel returnEditLine(const char* id, const char* product, const char* name, double quantity, qint64 rupees)
{
    InvoiceItemModel l;
    l.id = QString::fromUtf8(id);
    if (product)
        l.productId = QString::fromUtf8(product);
    if (name)
        l.productName = QString::fromUtf8(name);
    l.quantity = quantity;
    l.unitPrice = Money::fromRupees(rupees);
    l.totalPrice = Money::fromRupees(rupees).times(quantity);
    return l;
}

// The total is passed in and not summed from the lines, so a test must give one that agrees with
// its lines, discount, tax and charges. Status and paid amount keep the model's defaults until a
// test sets them.
InvoiceModel returnEditBill(QList<InvoiceItemModel> lines, qint64 total)
{
    InvoiceModel b;
    b.id = QStringLiteral("bill-1");
    b.invoiceNumber = QStringLiteral("INV-0001");
    b.totalAmount = Money::fromRupees(total);
    b.items = std::move(lines);
    return b;
}

// One step moves one unit from active to returned: 3 and 0 become 2 and 1. The new total is 2 x
// 100 = 200, and the refund is the old total less the new one, 300 - 200 = 100.
TEST(BillReturnEdit, ReturningOneOfThreeRefundsItsValue)
{
    BillReturnEdit edit(returnEditBill({returnEditLine("l1", "p-atta", "Atta", 3, 100)}, 300));
    edit.raiseReturn(0);
    ASSERT_EQ(edit.items().size(), 1);
    EXPECT_EQ(edit.items()[0].activeQty, 2);
    EXPECT_EQ(edit.items()[0].returnQty, 1);
    EXPECT_EQ(edit.totalReturnedValue(), Money::fromRupees(100));
    EXPECT_EQ(edit.newGrandTotal(), Money::fromRupees(200));
    EXPECT_EQ(edit.refundDue(), Money::fromRupees(100));
    ASSERT_EQ(edit.keptLines().size(), 1);
    // The kept line carries the id of the stored line, which ties the smaller quantity to the line
    // it came from.
    EXPECT_EQ(edit.keptLines()[0].id, "l1");
    EXPECT_EQ(edit.keptLines()[0].quantity, 2);
    ASSERT_EQ(edit.returnedLines().size(), 1);
    EXPECT_EQ(edit.returnedLines()[0].productId, "p-atta");
    EXPECT_EQ(edit.returnedLines()[0].quantity, 1);
    EXPECT_EQ(edit.returnedLines()[0].unitPrice, Money::fromRupees(100));
}

TEST(BillReturnEdit, ABillMarkedPaidPaysBackInCashAlsoWhenItsRowHoldsNoPaidAmount)
{
    // paid is what the row holds, cash what must be handed back once one of three Atta has come
    // back and the bill has fallen from 300 to 200.
    struct Case {
        InvoiceStatus status;
        qint64 paid, cash;
    };
    // Cash back is what was paid beyond the new total of 200. The paid bill with 0 in its row
    // counts as paid in full, 300 - 200 = 100; the unpaid one gives nothing back; the partial one
    // gives 250 - 200 = 50.
    for (const Case c : {Case{InvoiceStatus::paid, 0, 100}, Case{InvoiceStatus::unpaid, 0, 0}, Case{InvoiceStatus::partial, 250, 50}}) {
        SCOPED_TRACE(toText(c.status).toStdString());
        InvoiceModel bill = returnEditBill({returnEditLine("l1", "p-atta", "Atta", 3, 100)}, 300);
        bill.status = c.status;
        bill.paidAmount = Money::fromRupees(c.paid);
        BillReturnEdit edit(bill);
        edit.raiseReturn(0);
        EXPECT_EQ(edit.figures().cashBack, Money::fromRupees(c.cash));
    }
}

TEST(BillReturnEdit, StepsNeverTakeAQuantityBelowZero)
{
    // One line of a whole unit and one of 1.5, so the steps meet both an exact end and a remainder
    // smaller than one.
    BillReturnEdit edit(returnEditBill({returnEditLine("l1", "p-atta", "Atta", 1, 100), returnEditLine("l2", "p-rice", "Rice", 1.5, 200)}, 400));
    edit.lowerReturn(0);
    EXPECT_EQ(edit.items()[0].returnQty, 0) << "return minus does nothing with nothing returned";
    // The first step moves the single unit, the second finds nothing active and must leave the
    // return at 1.
    edit.raiseReturn(0);
    edit.raiseReturn(0);
    EXPECT_EQ(edit.items()[0].activeQty, 0) << "return plus does nothing once nothing is active";
    EXPECT_EQ(edit.items()[0].returnQty, 1);
    // A weighed line steps its remainder below one unit.
    edit.raiseReturn(1);
    // The first step took 1 and left 0.5; this one takes that 0.5 instead of going to -0.5. Both
    // values are exact in binary, so plain equality holds.
    edit.raiseReturn(1);
    EXPECT_EQ(edit.items()[1].activeQty, 0);
    EXPECT_EQ(edit.items()[1].returnQty, 1.5);
    // Plus on the active side first takes back a pending return: 1.5 returned falls to 0.5, then
    // to 0, while active rises from 0 to 1 and then 1.5.
    edit.raiseActive(1);
    edit.raiseActive(1);
    EXPECT_EQ(edit.items()[1].returnQty, 0);
    EXPECT_EQ(edit.items()[1].activeQty, 1.5);
    edit.raiseActive(1);
    EXPECT_EQ(edit.items()[1].activeQty, 2.5) << "with no return pending, plus sells more";
    // Indexes beyond the end and below zero are ignored by the steppers, so the list stays as it
    // was.
    edit.lowerActive(7);
    edit.raiseActive(-1);
    EXPECT_EQ(edit.items().size(), 2) << "a step of no item changes nothing";
}

TEST(BillReturnEdit, NoMoreUnitsComeBackThanTheLineSold)
{
    BillReturnEdit edit(returnEditBill({returnEditLine("l1", "p-atta", "Atta", 2, 100)}, 200));
    // No return is pending, so this sells a third unit. The limit on returns stays at the 2 units
    // the line was saved with.
    edit.raiseActive(0);
    EXPECT_EQ(edit.items()[0].activeQty, 3) << "one more sold";
    // Four steps are asked for and two take effect: active goes from 3 to 1 and returned from 0 to
    // 2, after which the limit holds.
    for (int i = 0; i < 4; ++i)
        edit.raiseReturn(0);
    EXPECT_EQ(edit.items()[0].returnQty, 2) << "only the two sold come back";
    EXPECT_EQ(edit.items()[0].activeQty, 1);
    // The return is already at its limit of 2, so the lowered unit leaves the active side without
    // being added to the returned one.
    edit.lowerActive(0);
    EXPECT_EQ(edit.items()[0].activeQty, 0) << "the unit put on beyond them simply goes off";
    EXPECT_EQ(edit.items()[0].returnQty, 2);

    // A product added in this edit never went out of stock as a sale: lowering it returns nothing.
    edit.addItem(QStringLiteral("p-ghee"), QStringLiteral("Ghee"), 2, Money::fromRupees(150));
    // Lowering takes the added Ghee from 2 to 1 with no return recorded, and the return step after
    // it changes neither quantity.
    edit.lowerActive(1);
    edit.raiseReturn(1);
    EXPECT_EQ(edit.items()[1].activeQty, 1);
    EXPECT_EQ(edit.items()[1].returnQty, 0);
    // The Ghee has a return of 0 and gives no returned line, so the Atta's is the single entry.
    ASSERT_EQ(edit.returnedLines().size(), 1);
    EXPECT_EQ(edit.returnedLines()[0].productId, "p-atta");
}

// Goods that come back take their share of the bill's discount and tax with them; the other
// charges stay on the bill. (The whole discount once stayed on the kept goods: 2 x 500 less 400,
// paid 600, returning one refunded 500 and the customer kept the other for 100.)
TEST(BillReturnEdit, GoodsThatComeBackTakeTheirShareOfTheDiscountAndTax)
{
    // back is the number of units returned, one step for each. The four fields after it are the
    // expected figures, in rupees.
    struct Case {
        const char* what;
        double quantity;
        qint64 rate, discount, tax, charges, total;
        int back;
        qint64 newDiscount, newTax, newTotal, refund;
    };
    // In the first row half of the goods go back, so half of the discount goes too: 500 - 200 =
    // 300, and 600 - 300 is refunded. With a tax of 30 and one of three back, the tax falls to 20:
    // 200 + 20 + 10 = 230. In the first row with a discount of 250, an even share would leave 125
    // and raise the bill to 25; it stays at 150, which covers the 100 of goods and 50 of charges.
    const Case cases[] = {
        {"one of two at 500 less 400", 2, 500, 400, 0, 0, 600, 1, 200, 0, 300, 300},
        {"all of three: only the charges stay", 3, 100, 50, 30, 10, 290, 3, 0, 0, 10, 280},
        {"one of three with tax", 3, 100, 0, 30, 10, 340, 1, 0, 20, 230, 110},
        {"nothing back", 3, 100, 50, 30, 10, 290, 0, 50, 30, 290, 0},
        // A discount beyond the goods gave the charges away too: goods coming back never raise
        // the bill (the bill of 0 once rose to 25, then to 50); a tax it covered goes with them.
        {"one of two at 100 less 250 with charges of 50", 2, 100, 250, 0, 50, 0, 1, 150, 0, 0, 0},
        {"all of two at 100 less 250 with charges of 50", 2, 100, 250, 0, 50, 0, 2, 50, 0, 0, 0},
        {"all of one at 100 less 150 with a tax of 80", 1, 100, 150, 80, 0, 30, 1, 0, 0, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceModel bill = returnEditBill({returnEditLine("l1", "p-atta", "Atta", c.quantity, c.rate)}, c.total);
        // Discount, tax and charges are set before the edit is built from the bill, since its
        // figures start from them. c.total is the amount stored for the bill, and the refund is
        // measured against it.
        bill.discount = Money::fromRupees(c.discount);
        bill.taxAmount = Money::fromRupees(c.tax);
        bill.otherCharges = Money::fromRupees(c.charges);
        BillReturnEdit edit(bill);
        // With back at 0 the loop does nothing, and the figures must then equal the bill's own
        // with no refund.
        for (int i = 0; i < c.back; ++i)
            edit.raiseReturn(0);
        const BillReturnFigures f = edit.figures();
        EXPECT_EQ(f.newDiscount, Money::fromRupees(c.newDiscount));
        EXPECT_EQ(f.newTax, Money::fromRupees(c.newTax));
        EXPECT_EQ(f.newTotal, Money::fromRupees(c.newTotal));
        EXPECT_EQ(f.refund, Money::fromRupees(c.refund));
    }
}

TEST(BillReturnEdit, ALineThatStaysWholeKeepsTheAmountItWasCharged)
{
    // Three Basmati at 100 less 10 were charged 290.00, shown at 96.67 a unit (which makes 290.01).
    InvoiceItemModel basmati = returnEditLine("l1", "p-basmati", "Basmati", 3, 100);
    // Price and total are set by hand because the helper's rate times quantity would make them
    // agree, and this test needs them to differ by one paisa.
    basmati.unitPrice = Money::fromPaisas(9667);
    basmati.totalPrice = Money::fromRupees(290);
    basmati.discountAmount = Money::fromRupees(10);
    BillReturnEdit edit(returnEditBill({basmati, returnEditLine("l2", "p-atta", "Atta", 2, 100)}, 490));
    // 290 + 200, taken from the charged totals. Going by unit price it would be 490.01.
    EXPECT_EQ(edit.originalSubtotal(), Money::fromRupees(490));
    edit.raiseReturn(1);
    // The Basmati is untouched and still counts 290, beside one Atta at 100. Worked out from 96.67
    // a unit the sum would be 390.01, and the refund a paisa short at 99.99.
    EXPECT_EQ(edit.newSubtotal(), Money::fromRupees(390));
    EXPECT_EQ(edit.newGrandTotal(), Money::fromRupees(390));
    EXPECT_EQ(edit.refundDue(), Money::fromRupees(100)) << "one Atta comes back, nothing of the Basmati";
}

// Giving back goods worth 100 and taking goods worth 150 makes the new total higher than the old
// one. The difference of -50 must show as a refund of zero, never as a negative one.
TEST(BillReturnEdit, AnExchangeRaisesTheBillAndRefundsNothing)
{
    BillReturnEdit edit(returnEditBill({returnEditLine("l1", "p-atta", "Atta", 1, 100)}, 100));
    edit.raiseReturn(0);
    edit.addItem(QStringLiteral("p-ghee"), QStringLiteral("Ghee"), 1, Money::fromRupees(150));
    EXPECT_EQ(edit.newGrandTotal(), Money::fromRupees(150));
    EXPECT_EQ(edit.refundDue(), Money{});
    EXPECT_EQ(edit.originalSubtotal(), Money::fromRupees(100)) << "added products are not in the original";
    ASSERT_EQ(edit.keptLines().size(), 1);
    EXPECT_EQ(edit.keptLines()[0].id, "") << "an added product has no line yet";
    const QJsonObject kept = BillReturnEdit::toJson(edit.keptLines()[0]);
    // isNull() is false for a key that is not there, so this also shows that id is written, as an
    // explicit null, when the kept line's id is empty.
    EXPECT_TRUE(kept.value("id").isNull());
    EXPECT_EQ(kept.value("productId").toString(), "p-ghee");
    EXPECT_EQ(kept.value("unitPrice").toDouble(), 150);
}

// 1 Atta of 100 back for one Ghee at the rate: the extra is taken on a bill without a customer,
// owed on a customer's, and the status follows what is paid of the new total.
TEST(BillReturnEdit, TheExtraOfAnExchangeIsTakenOnAWalkInsBillAndOwedOnACustomers)
{
    // customer says whether the bill names one, which decides if the extra is collected at once or
    // left owing. rate is the price of the Ghee, and so the new total.
    struct Case {
        const char* what;
        bool customer;
        InvoiceStatus status;
        qint64 paid, rate;
        qint64 extra, collected, paidAfter;
        // Empty where the exchange has no extra: the figures then name no new status.
        std::optional<InvoiceStatus> statusAfter;
    };
    // The unpaid walk-in bill rises from 100 to 150; the 50 extra is collected, and 50 paid of 150
    // makes it partial. On the customer's paid bill the same 50 is owed, so 100 paid of 150 is
    // partial as well. For a Ghee of 60 the paid amount falls from 100 to 60, the difference being
    // refunded.
    const Case cases[] = {
        {"a walk-in's paid bill", false, InvoiceStatus::paid, 100, 150, 50, 50, 150, InvoiceStatus::paid},
        {"a walk-in's bill marked unpaid", false, InvoiceStatus::unpaid, 0, 150, 50, 50, 50, InvoiceStatus::partial},
        {"a customer's paid bill", true, InvoiceStatus::paid, 100, 150, 50, 0, 100, InvoiceStatus::partial},
        {"a customer's credit bill", true, InvoiceStatus::unpaid, 0, 150, 50, 0, 0, InvoiceStatus::unpaid},
        {"an exchange for less: a refund, no extra", false, InvoiceStatus::paid, 100, 60, 0, 0, 60, std::nullopt},
        {"an even exchange", true, InvoiceStatus::paid, 100, 100, 0, 0, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceModel bill = returnEditBill({returnEditLine("l1", "p-atta", "Atta", 1, 100)}, 100);
        if (c.customer)
            bill.customerId = QStringLiteral("c-ali");
        bill.status = c.status;
        bill.paidAmount = Money::fromRupees(c.paid);
        BillReturnEdit edit(bill);
        edit.raiseReturn(0);
        edit.addItem(QStringLiteral("p-ghee"), QStringLiteral("Ghee"), 1, Money::fromRupees(c.rate));
        const BillReturnFigures f = edit.figures();
        // The one Atta has gone back entirely, so the Ghee alone makes up the new total.
        EXPECT_EQ(f.newTotal, Money::fromRupees(c.rate));
        EXPECT_EQ(f.extra, Money::fromRupees(c.extra));
        EXPECT_EQ(f.collected, Money::fromRupees(c.collected));
        EXPECT_EQ(f.paidAfter, Money::fromRupees(c.paidAfter));
        EXPECT_EQ(f.status, c.statusAfter);
    }
}

TEST(BillReturnEdit, ANamelessLineIsProduct)
{
    // The null pointers leave product and name unset on both lines. The second line has a quantity
    // of 0 and must not take a place in the list, or the indexes of the steppers would shift.
    BillReturnEdit edit(returnEditBill({returnEditLine("l1", nullptr, nullptr, 2, 100), returnEditLine("l0", nullptr, nullptr, 0, 100)}, 200));
    ASSERT_EQ(edit.items().size(), 1) << "a line of quantity 0 is not shown";
    EXPECT_EQ(edit.items()[0].name, "Product");
    EXPECT_EQ(edit.keptLines()[0].name, "Product");
}

TEST(BillReturnEdit, ABillReturnedBeforeIsNotReturnedAgainBySavingItUnchanged)
{
    // Sold 3, one returned by an earlier edit: the store keeps 2 on the line and the return of 1.
    InvoiceModel bill = returnEditBill({returnEditLine("l1", "p-atta", "Atta", 2, 100), returnEditLine("r1", "p-atta", "Atta", -1, 100),
                                        returnEditLine("r2", "p-lost", "Gone", -4, 10)},
                                       200);
    // r1 has the same product as l1 and is counted on that item as returned before. r2 belongs to
    // a product with no sold line here, so there is no item to show it on.
    BillReturnEdit edit(bill);
    ASSERT_EQ(edit.items().size(), 1) << "a return without its sold line is not shown";
    // The earlier return must not be taken off again, which would leave 1 active. It is remembered
    // apart in returnedBefore, while returnQty starts at 0 and counts this edit alone.
    EXPECT_EQ(edit.items()[0].activeQty, 2) << "the units on the line are the ones that stayed";
    EXPECT_EQ(edit.items()[0].returnedBefore, 1);
    EXPECT_EQ(edit.items()[0].returnQty, 0);
    EXPECT_TRUE(edit.returnedLines().isEmpty()) << "the earlier return is not booked again";
    EXPECT_EQ(edit.keptLines()[0].quantity, 2);
    // The stored total of 200 already equals the 2 x 100 still on the line, so saving unchanged
    // owes nothing.
    EXPECT_EQ(edit.refundDue(), Money{});
    edit.raiseReturn(0);
    ASSERT_EQ(edit.returnedLines().size(), 1);
    // The new return of 1 is not added to the earlier one: a 2 here would bring the first unit
    // back into stock twice. The refund is 200 - 100 = 100.
    EXPECT_EQ(edit.returnedLines()[0].quantity, 1) << "only this edit's return";
    EXPECT_EQ(edit.refundDue(), Money::fromRupees(100));
}

} // namespace
} // namespace tv
