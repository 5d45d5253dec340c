// What one sale writes, before anything is written: the sales voucher's paid and owed amounts,
// the cashier it is booked to, the stock each line takes and the bill's own numbers.
#include "features/pos/services/sale_rows.h"

#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The ids have the form of UUIDs because billOf and salesVoucherOf drop a customer or product id
// that isn't one; plain text here would make the party and product checks fail.
const QString kSaleShop = QStringLiteral("a1000000-0000-4000-8000-0000000000a1");
const QString kSaleCustomer = QStringLiteral("a1000000-0000-4000-8000-0000000000c1");
const QString kSaleSupplier = QStringLiteral("a1000000-0000-4000-8000-0000000000d1");
const QString kSaleProduct = QStringLiteral("a1000000-0000-4000-8000-0000000000e1");

Money saleRs(double amount)
{
    return Money::fromDouble(amount).value();
}

// Makes a sale whose figures agree with each other: two pieces at half the total, so 500 becomes 2
// x 250. A remaining balance of 0, the default, also stands for "not given", which matters for
// partial sales.
NewSale oneLineSale(const QString& method, const QString& status, double total, double paid, double remaining = 0)
{
    NewSale s;
    s.paymentMethod = method;
    s.status = status;
    s.totalAmount = saleRs(total);
    s.subtotal = saleRs(total);
    s.paidAmount = saleRs(paid);
    s.remainingBalance = saleRs(remaining);
    SaleLine line;
    line.productId = kSaleProduct;
    line.productName = QStringLiteral("Chai");
    line.quantity = 2;
    line.unitPrice = saleRs(total / 2);
    s.items = {line};
    return s;
}

// Id, shop and time are fixed, so only the sale and the number change the bill. The voucher tests
// need it because salesVoucherOf takes the sale together with its bill.
InvoiceModel billFor(const NewSale& sale, const QString& number = QStringLiteral("INV-K7Q2-0001"))
{
    return sale_rows::billOf(sale, QStringLiteral("bill-1"), number, kSaleShop, QDateTime(QDate(2026, 12, 17), QTime(10, 0)), {}, std::nullopt);
}

TEST(SaleRows, TheSalesVoucherBooksWhatWasPaidAndWhatStaysOwed)
{
    struct Row {
        const char* name;
        const char* method;
        const char* status;
        double total, paid, remaining;
        // What the voucher must book, which can differ from the paid and remaining figures that
        // came in with the sale.
        double voucherPaid, voucherRemaining;
    };
    // A 0 in paid or remaining is filled in according to the status. A paid sale with 0 paid books
    // the whole 1000, and a partial one with 0 remaining owes 1000 - 300 = 700. A remainder that
    // is given wins over that sum, so 650 stays 650. Paying 1200 on 1000 leaves 0 owed, not -200.
    const Row rows[] = {
        {"cash paid in full", "cash", "paid", 1000, 1000, 0, 1000, 0},
        {"cash without a paid figure counts the total", "cash", "paid", 1000, 0, 0, 1000, 0},
        {"credit with nothing paid owes the total", "Credit", "unpaid", 1000, 0, 0, 0, 1000},
        {"an unpaid status is credit whatever the method", "cash", "unpaid", 1000, 0, 0, 0, 1000},
        {"partial without a remainder owes the rest", "Partial", "partial", 1000, 300, 0, 300, 700},
        {"partial with its remainder keeps it", "Partial", "partial", 1000, 300, 650, 300, 650},
        {"partial paid over the total owes nothing", "Partial", "partial", 1000, 1200, 0, 1200, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const NewSale sale = oneLineSale(r.method, r.status, r.total, r.paid, r.remaining);
        // Bill and voucher are made from the same sale, as salesVoucherOf reads both.
        const VoucherModel v = sale_rows::salesVoucherOf(sale, billFor(sale));
        EXPECT_EQ(v.paidAmount, saleRs(r.voucherPaid));
        EXPECT_EQ(v.remainingBalance, saleRs(r.voucherRemaining));
        EXPECT_EQ(v.totalAmount, saleRs(r.total));
        EXPECT_EQ(v.voucherType, VoucherType::sales);
        EXPECT_TRUE(v.isApproved());
        EXPECT_TRUE(v.isPos) << "the sale's own movements move its stock";
    }
}

TEST(SaleRows, TheVouchersAccountAndPartyFollowThePayment)
{
    // Plain cash without a party: the account is the fixed cash one and the party type falls back
    // to "other".
    NewSale cash = oneLineSale("cash", "paid", 500, 500);
    VoucherModel v = sale_rows::salesVoucherOf(cash, billFor(cash));
    EXPECT_EQ(v.accountId, VoucherModel::kCashInHand);
    EXPECT_EQ(v.accountName, "Cash in Hand");
    EXPECT_EQ(v.partyType, "other");
    // The voucher number is the bill number with "INV-" replaced by "SV-", while the reference
    // keeps the bill number as it is.
    EXPECT_EQ(v.voucherNumber, "SV-K7Q2-0001");
    EXPECT_EQ(v.referenceNo, "INV-K7Q2-0001");
    EXPECT_EQ(v.narration, "Sales Invoice INV-K7Q2-0001 (cash)");
    ASSERT_EQ(v.items.size(), 1);
    EXPECT_EQ(v.items[0].productId, kSaleProduct);
    EXPECT_EQ(v.items[0].totalAmount, saleRs(500));

    NewSale bank = oneLineSale("Bank Transfer", "paid", 500, 500);
    // Both parties are set, but "42" is not a UUID, so the customer is dropped and the supplier
    // takes the place. Without a chosen bank the account still gets a general name, but no id.
    bank.customerId = QStringLiteral("42");
    bank.supplierId = kSaleSupplier;
    v = sale_rows::salesVoucherOf(bank, billFor(bank));
    EXPECT_FALSE(v.accountId) << "no bank chosen, no account id";
    EXPECT_EQ(v.accountName, "Bank Account");
    EXPECT_EQ(v.paymentMethod, "bank_transfer");
    EXPECT_EQ(v.partyType, "supplier") << "a customer id that is no UUID is none";
    EXPECT_EQ(v.partyId, kSaleSupplier);

    // The supplier id is still set from above, so this also shows that a valid customer goes
    // before a supplier.
    bank.customerId = kSaleCustomer;
    // The account id is passed on as given; the UUID rule applied to the parties does not hold
    // here.
    bank.bankId = QStringLiteral("bank-7");
    bank.bankName = QStringLiteral("Meezan");
    v = sale_rows::salesVoucherOf(bank, billFor(bank));
    EXPECT_EQ(v.partyType, "customer");
    EXPECT_EQ(v.partyId, kSaleCustomer);
    EXPECT_EQ(v.accountId, "bank-7");
    EXPECT_EQ(v.accountName, "Meezan");
}

TEST(SaleRows, TheBillKeepsOnlyUuidsAndEachLineTakesStockInBaseUnits)
{
    NewSale sale = oneLineSale("cash", "paid", 240, 240);
    sale.customerId = QStringLiteral("walk-in");
    sale.items[0].unitMultiplier = 12;
    sale.items[0].unitName = QStringLiteral("Dozen");
    // Three kinds of line side by side: a UUID product sold by the dozen, an id that is only a
    // number, and a service without any id. All three stand on the bill, but only the first two
    // move stock.
    SaleLine numeric;
    numeric.productId = QStringLiteral("1042");
    numeric.quantity = 1;
    numeric.unitPrice = saleRs(50);
    numeric.discountAmount = saleRs(5);
    SaleLine service;
    service.productName = QStringLiteral("Delivery");
    service.quantity = 1;
    service.unitPrice = saleRs(100);
    sale.items << numeric << service;
    const InvoiceModel bill = billFor(sale);
    EXPECT_FALSE(bill.customerId);
    // The checks below index all three lines, so the test stops here if one is missing.
    ASSERT_EQ(bill.items->size(), 3);
    EXPECT_EQ((*bill.items)[0].productId, kSaleProduct);
    EXPECT_FALSE((*bill.items)[1].productId) << "a numeric id is no product of this book";
    EXPECT_EQ((*bill.items)[1].totalPrice, saleRs(45)) << "quantity times price less the discount";
    // Sort order counts from 0 in the order of the sale, so the third line has 2.
    EXPECT_EQ((*bill.items)[2].sortOrder, 2);

    // Movements take the id from the sale and not from the bill. That is why "1042", which the
    // bill has dropped, still appears in the second one.
    const QList<StockMovementRequest> moves = sale_rows::saleMovements(sale, bill);
    ASSERT_EQ(moves.size(), 2) << "a line without a product takes no stock";
    // Only the product of the two is checked, so the 24 may be split between quantity and
    // multiplier in more than one way.
    EXPECT_EQ(moves[0].quantity * moves[0].unitMultiplier, 24) << "two dozen take 24 of the sale unit";
    EXPECT_FALSE(moves[0].unitName) << "recorded in the product's own unit, not the line's";
    EXPECT_EQ(moves[0].notes, "Sold via Invoice INV-K7Q2-0001");
    EXPECT_EQ(moves[0].referenceType, StockReference::invoice);
    EXPECT_EQ(moves[1].productId, "1042") << "the store decides whether the id names a product";
}

TEST(SaleRows, TheCashierIsTheFirstNameThatIsNoGenericLabel)
{
    struct Row {
        const char* name;
        sale_rows::CashierCandidates in;
        std::optional<QString> cashier;
        std::optional<QString> slot;
    };
    // The rows go down the order of choice: the given name, the allocation's, the shift's, then
    // the device's own name, which counts only on a cashier device, with "Cashier" as its last
    // resort. Spaces around a generic label don't make it a name, as " pos cashier " shows. The
    // slot comes from the source that gave the name and is trimmed, so " Morning " becomes
    // "Morning".
    const Row rows[] = {
        {"given", {.given = "Ali", .givenSlot = " Morning "}, "Ali", "Morning"},
        {"generic given, the allocation's", {.given = "Owner", .allocationName = "Khalid", .allocationSlot = "Evening (4:00 PM - 12:00 AM)"},
         "Khalid", "Evening (4:00 PM - 12:00 AM)"},
        {"the shift's", {.given = " pos cashier ", .shiftCashier = "Sana"}, "Sana", std::nullopt},
        {"a cashier device's own name", {.cashierDevice = true, .deviceName = "Counter 2", .deviceSlot = "Night"}, "Counter 2", "Night"},
        {"a cashier device without a name", {.cashierDevice = true}, "Cashier", std::nullopt},
        {"the owner's device names nobody", {.given = "Follower Device", .deviceName = "Owner PC"}, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // An empty name is a valid result, so callers must be ready for a sale booked to nobody.
        const sale_rows::Cashier c = sale_rows::resolveCashier(r.in);
        EXPECT_EQ(c.name, r.cashier);
        EXPECT_EQ(c.slot, r.slot);
    }
}

TEST(SaleRows, BillNumbersCarryTheCounterTag)
{
    // The counter is filled with zeros to four digits. A longer one is written in full and not
    // cut, so 12345 stays different from 2345.
    EXPECT_EQ(sale_rows::billNumber(sale_rows::billNumberPrefix("K7Q2"), 7), "INV-K7Q2-0007");
    EXPECT_EQ(sale_rows::billNumber(sale_rows::billNumberPrefix("K7Q2"), 12345), "INV-K7Q2-12345");
}

// Every bill number has a voucher number of its own: "INV-100" and "100" once both wanted
// "SV-100", and the second sale's voucher was refused as a duplicate.
TEST(SaleRows, TwoBillNumbersNeverShareAVoucherNumber)
{
    // Only one leading "INV-" is taken off, so "INV-INV-100" keeps its second one. A number
    // without that prefix gets "SVN-" instead, and as "SV-" and "SVN-" differ in their third
    // character, the two groups can't meet.
    EXPECT_EQ(sale_rows::salesVoucherNumber("INV-K7Q2-0007"), "SV-K7Q2-0007");
    EXPECT_EQ(sale_rows::salesVoucherNumber("INV-100"), "SV-100");
    EXPECT_EQ(sale_rows::salesVoucherNumber("100"), "SVN-100");
    EXPECT_EQ(sale_rows::salesVoucherNumber("INV-INV-100"), "SV-INV-100");
    // The voucher id is worked out from the bill id alone: different bills get different ids, and
    // the same bill gives the same id each time.
    EXPECT_NE(sale_rows::salesVoucherIdOf("bill-1"), sale_rows::salesVoucherIdOf("bill-2"));
    EXPECT_EQ(sale_rows::salesVoucherIdOf("bill-1"), sale_rows::salesVoucherIdOf("bill-1"));
}

TEST(SaleLineRead, AQuantityAndAPriceMustBeNumbers)
{
    QString error;
    // On a refusal the error holds the name of the field that failed, and nothing else.
    EXPECT_FALSE(SaleLine::fromJson(QJsonObject{{"unitPrice", 10}}, &error));
    EXPECT_EQ(error, "quantity");
    // The price is text here, and it is refused even though it reads as a number. The quantity is
    // valid so that the check gets as far as the price.
    EXPECT_FALSE(SaleLine::fromJson(QJsonObject{{"quantity", 1}, {"unitPrice", "10"}}, &error));
    EXPECT_EQ(error, "unitPrice");
    // A numeric product id is accepted and turned into text, unlike a price written as text. The
    // price is rounded to the paisa on reading, so the line comes to 2 x 10.01 = 20.02 and not 2 x
    // 10.005 = 20.01.
    const auto line = SaleLine::fromJson(QJsonObject{{"productId", 1042}, {"quantity", 2}, {"unitPrice", 10.005}, {"unitMultiplier", 0}});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->productId, "1042");
    EXPECT_EQ(line->unitPrice, saleRs(10.01));
    EXPECT_EQ(line->unitMultiplier, 1) << "a multiplier not above 0 counts as one unit";
    EXPECT_EQ(line->lineTotal(), saleRs(20.02));
}

} // namespace
} // namespace tv
