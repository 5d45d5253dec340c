// The sale a previewed bill hands the invoice store: its status, paid, owed and received amounts
// from the payment method, its lines with the basket's unit, batch and serial, and the basket's
// charges, tier and held-bill note where the route gives none.
#include "features/bill_book/services/bill_sale_of_preview.h"

#include "features/suppliers/models/supplier_model.h"

#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the sale that billSaleOf makes from a bill preview, field by field on the returned value.
// Each test fills a BillPreviewInput, and where needed a context with party, cashier and basket;
// saleOf then opens the preview state, computes its figures and converts the lot. The tests cover
// the payment split, the amounts and copied fields, the party's id, and how bill lines find their
// basket lines. A null product id makes a line that belongs to no product.
TransactionItem item(const char* productId, const char* name, double quantity, qint64 rate)
{
    return TransactionItem{productId ? std::optional<QString>(QString::fromLatin1(productId)) : std::nullopt, QString::fromLatin1(name), quantity,
                           test::rs(rate)};
}

// State and figures are both derived from the input, so a test can't hand over totals that
// disagree with its lines. The default context has no party, cashier or basket.
NewSale saleOf(const BillPreviewInput& in, const BillSaleContext& context = {})
{
    const BillPreviewState state = BillPreviewState::opening(in);
    return billSaleOf(in, state, BillPreviewFigures::of(in, state), context);
}

// The first four fields go in, the last four are expected in the sale.
struct PaymentCase {
    const char* method;
    // Empty means the route gave no amount, which is kept apart from a given zero; the two credit
    // rows try both and must agree.
    std::optional<Money> paid, remaining;
    // Not optional: a received amount of zero and none at all are the same here.
    Money receivedGiven;
    const char* status;
    Money storedPaid, storedRemaining, storedReceived;
};

// Cash of 1500 on a bill of 1000 stores 1000 paid and 1500 received, so paid stops at the total.
// Cash of 600 becomes partial with 400 owed. A partial payment of 1200 keeps its 1200 as paid, but
// the balance stops at zero rather than -200. Where a partial bill gives no received amount, the
// paid amount stands in for it.
TEST(BillSaleOfPreviewTest, ThePaymentMethodDecidesWhatIsPaidAndOwed)
{
    // Every bill here comes to 1000.
    const PaymentCase cases[] = {
        {"Credit", std::nullopt, std::nullopt, {}, "unpaid", {}, test::rs(1000), {}},
        {"credit sale", test::rs(0), test::rs(1000), {}, "unpaid", {}, test::rs(1000), {}},
        {"Partial Payment", test::rs(300), std::nullopt, {}, "partial", test::rs(300), test::rs(700), test::rs(300)},
        {"Partial Payment", test::rs(1200), std::nullopt, {}, "partial", test::rs(1200), {}, test::rs(1200)},
        {"Partial", test::rs(250), test::rs(750), test::rs(300), "partial", test::rs(250), test::rs(750), test::rs(300)},
        {"JazzCash", std::nullopt, std::nullopt, test::rs(1000), "paid", test::rs(1000), {}, test::rs(1000)},
        {"Cash", test::rs(1000), test::rs(0), test::rs(1500), "paid", test::rs(1000), {}, test::rs(1500)},
        {"Cash", std::nullopt, std::nullopt, test::rs(1500), "paid", test::rs(1000), {}, test::rs(1500)},
        // Received short: what was taken is paid, the rest owed (it was stored paid in whole, and
        // the whole total went into the cash book).
        {"Cash", std::nullopt, std::nullopt, test::rs(600), "partial", test::rs(600), test::rs(400), test::rs(600)},
        // Nothing received: owed whole (it was stored paid, the whole total in the till or the bank).
        {"Cash", std::nullopt, std::nullopt, {}, "unpaid", {}, test::rs(1000), {}},
        {"Online", std::nullopt, std::nullopt, {}, "unpaid", {}, test::rs(1000), {}},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.method);
        BillPreviewInput in;
        // 20 x 50 = 1000, the total each row of the table counts on.
        in.items = {item("p-1", "Chai", 20, 50)};
        in.paymentMethod = QString::fromLatin1(c.method);
        in.paidAmount = c.paid;
        in.remainingBalance = c.remaining;
        in.receivedAmount = c.receivedGiven;
        const NewSale sale = saleOf(in);
        EXPECT_EQ(sale.totalAmount, test::rs(1000));
        EXPECT_EQ(sale.status, c.status);
        EXPECT_EQ(sale.paidAmount, c.storedPaid);
        EXPECT_EQ(sale.remainingBalance, c.storedRemaining);
        EXPECT_EQ(sale.receivedAmount, c.storedReceived);
        EXPECT_EQ(sale.paymentMethod, c.method) << "stored as the cashier chose it";
    }
}

// 2 x 50 + 1 x 100 = 200, less 10 % = 180, plus 12 tax and 8 charges = 200. The total equals the
// subtotal only because the additions match the discount.
TEST(BillSaleOfPreviewTest, EveryFigureIsThePreviewsOwn)
{
    BillPreviewInput in;
    in.billNo = "INV-K7-0042";
    // The second line has no product, and the third has quantity 0, so it adds nothing to the
    // subtotal and must drop out of the sale.
    in.items = {item("p-1", "Chai", 2, 50), item(nullptr, "Service", 1, 100), item("p-1", "Chai", 0, 50)};
    in.discount = 10;
    in.tax = test::rs(12);
    in.otherCharges = test::rs(8);
    in.changeAmount = test::rs(20);
    in.bankId = "b-1";
    in.bankName = "HBL";
    in.referenceNo = "TX-9";
    in.invoiceMode = "fbr";
    in.fbrInvoiceNumber = "FBR-1";
    in.notes = "deliver by 5";
    // The input's invoice id comes out as the sale's draftId, separate from the bill number.
    in.invoiceId = "draft-1";
    BillSaleContext context;
    context.partyName = "Ali";
    context.partyPhone = "0300";
    context.cashier = {QStringLiteral("Asad"), QStringLiteral("Morning")};
    const NewSale sale = saleOf(in, context);
    EXPECT_EQ(sale.draftId, "draft-1");
    EXPECT_EQ(sale.billNumber, "INV-K7-0042");
    EXPECT_EQ(sale.subtotal, test::rs(200));
    EXPECT_EQ(sale.discount, test::rs(20)) << "a percent discount is stored as its amount";
    EXPECT_EQ(sale.taxAmount, test::rs(12));
    EXPECT_EQ(sale.otherCharges, test::rs(8));
    EXPECT_EQ(sale.totalAmount, test::rs(200));
    EXPECT_EQ(sale.changeAmount, test::rs(20));
    EXPECT_EQ(sale.partyName, "Ali");
    EXPECT_EQ(sale.partyPhone, "0300");
    EXPECT_EQ(sale.cashierName, "Asad");
    EXPECT_EQ(sale.cashierSlot, "Morning");
    EXPECT_EQ(sale.bankId, "b-1");
    EXPECT_EQ(sale.bankName, "HBL");
    EXPECT_EQ(sale.referenceNo, "TX-9");
    EXPECT_EQ(sale.invoiceMode, "fbr");
    EXPECT_EQ(sale.fbrInvoiceNumber, "FBR-1");
    EXPECT_EQ(sale.notes, "deliver by 5");
    EXPECT_EQ(sale.priceTier, "retail");
    // ASSERT rather than EXPECT, because the checks below index into the list.
    ASSERT_EQ(sale.items.size(), 2) << "a line of nothing sold is not stored";
    EXPECT_EQ(sale.items[0].lineTotal(), test::rs(100));
    // The missing product id is stored as an empty string, and without a basket the unit falls
    // back to "Pcs" with multiplier 1.
    EXPECT_EQ(sale.items[1].productId, "");
    EXPECT_EQ(sale.items[1].unitName, "Pcs");
    EXPECT_EQ(sale.items[1].unitMultiplier, 1);
    EXPECT_FALSE(sale.customerId);
    EXPECT_FALSE(sale.supplierId);
}

// The type of record held in the party variant decides which id is filled, customer or supplier.
// These bills have no lines, since only the ids are looked at.
TEST(BillSaleOfPreviewTest, ThePartyRecordGivesTheIdTheRouteLacks)
{
    CustomerModel ali;
    ali.id = QStringLiteral("c-1");
    SupplierModel metro;
    metro.id = QStringLiteral("s-1");
    BillPreviewInput in;
    in.party = QVariant::fromValue(ali);
    EXPECT_EQ(saleOf(in).customerId, "c-1");
    in.customerId = "c-2";
    EXPECT_EQ(saleOf(in).customerId, "c-2") << "the route's id first";
    in = {};
    // The input was emptied just before; otherwise the customer id "c-2" would still be set and
    // the next check for no customer would fail.
    in.party = QVariant::fromValue(metro);
    EXPECT_EQ(saleOf(in).supplierId, "s-1");
    EXPECT_FALSE(saleOf(in).customerId);
    in.party = QVariant::fromValue(CustomerModel{});
    EXPECT_FALSE(saleOf(in).customerId) << "a walk-in record names nobody";
}

// The key joins product and unit, so one product sold by the piece and by the dozen has two keys,
// "p-1Pcs" and "p-1Dozen".
CartLineItem basketLine(const char* productId, const char* name, const char* unit, double multiplier)
{
    CartLineItem l;
    l.productId = QString::fromLatin1(productId);
    l.lineKey = l.productId + QString::fromLatin1(unit);
    l.name = QString::fromLatin1(name);
    l.unitName = QString::fromLatin1(unit);
    l.unitMultiplier = multiplier;
    return l;
}

// Both shirts share product and unit, so only the name tells them apart. The bill lists Large
// first while the basket got Small first; matching by position or by product alone would swap or
// repeat the variation.
TEST(BillSaleOfPreviewTest, ABasketLineOfAVariationGivesItsVariationToTheSoldLine)
{
    CartState basket;
    for (const auto& [variation, name] : {std::pair{"s", "Shirt (Small)"}, std::pair{"l", "Shirt (Large)"}}) {
        CartLineItem l = basketLine("p-1", name, "Pcs", 1);
        // Replaces the key from basketLine, which would be "p-1Pcs" for both sizes.
        l.lineKey = CartLineItem::keyOf("p-1", QString::fromLatin1(variation));
        l.variationId = QString::fromLatin1(variation);
        basket.lines.put(l);
    }
    basket.lines.put(basketLine("p-2", "Sugar", "Pcs", 1));
    BillPreviewInput in;
    in.isFromPos = true;
    in.items = {item("p-1", "Shirt (Large)", 1, 900), item("p-1", "Shirt (Small)", 2, 800), item("p-2", "Sugar", 1, 150)};
    BillSaleContext context;
    context.basket = basket;
    const NewSale sale = saleOf(in, context);
    ASSERT_EQ(sale.items.size(), 3);
    EXPECT_EQ(sale.items[0].variationId, "l");
    EXPECT_EQ(sale.items[1].variationId, "s");
    EXPECT_FALSE(sale.items[2].variationId) << "a plain product's line names none";
}

// A bill line is matched by product and name, where the name may carry the unit in brackets: "Chai
// (Dozen)" finds the dozen line and plain "Chai" the piece line.
TEST(BillSaleOfPreviewTest, ABasketBillCarriesTheBasketsUnitsChargesAndNote)
{
    CartState basket;
    CartLineItem piece = basketLine("p-1", "Chai", "Pcs", 1);
    // The batch sits on the piece line and the serial on the dozen line only, so details taken
    // from the wrong line would show.
    piece.batchNumber = "B-7";
    CartLineItem dozen = basketLine("p-1", "Chai", "Dozen", 12);
    dozen.imeiSerial = "IMEI-1";
    basket.lines.put(piece);
    basket.lines.put(dozen);
    basket.lines.put(basketLine("p-2", "Sugar", "Kg", 1));
    basket.priceTier = CartState::kWholesale;
    basket.otherCharges = 10;
    // Makes the 10 above a percentage instead of an amount in rupees.
    basket.isOtherChargesAmount = false;
    basket.heldBillNote = "Table 4";

    BillPreviewInput in;
    in.isFromPos = true;
    // 2 x 600 + 3 x 50 + 150 + 50 = 1550, the subtotal the basket's 10 % is taken from. "Sugar
    // (Bag)" has no basket line of that name, and the last line shares a name with one but has no
    // product.
    in.items = {item("p-1", "Chai (Dozen)", 2, 600), item("p-1", "Chai", 3, 50), item("p-2", "Sugar (Bag)", 1, 150), item(nullptr, "Chai", 1, 50)};
    BillSaleContext context;
    context.basket = basket;
    const NewSale sale = saleOf(in, context);
    ASSERT_EQ(sale.items.size(), 4);
    EXPECT_EQ(sale.items[0].unitName, "Dozen");
    EXPECT_EQ(sale.items[0].unitMultiplier, 12);
    EXPECT_EQ(sale.items[0].imeiSerial, "IMEI-1");
    EXPECT_FALSE(sale.items[0].batchNumber);
    EXPECT_EQ(sale.items[1].unitName, "Pcs");
    EXPECT_EQ(sale.items[1].batchNumber, "B-7");
    EXPECT_EQ(sale.items[2].unitName, "Kg") << "no line of that name: the product's first basket line";
    EXPECT_EQ(sale.items[3].unitName, "Pcs") << "a line without product matches nothing";
    EXPECT_FALSE(sale.items[3].batchNumber);
    EXPECT_EQ(sale.priceTier, "wholesale");
    EXPECT_EQ(sale.otherCharges, test::rs(155)) << "10 % of the subtotal of 1550";
    EXPECT_EQ(sale.notes, "Table 4");

    // The same basket is used again, so its 155 and "Table 4" are still on offer and must give way
    // to the input's own values.
    in.otherCharges = test::rs(30);
    in.notes = "Own note";
    const NewSale routed = saleOf(in, context);
    EXPECT_EQ(routed.otherCharges, test::rs(30)) << "the route's charges first";
    EXPECT_EQ(routed.notes, "Own note");

    in = {};
    // Named like the basket's dozen line on purpose: with no basket in the context, the bracketed
    // unit in the name is not read as a unit.
    in.items = {item("p-1", "Chai (Dozen)", 1, 600)};
    const NewSale formBill = saleOf(in);
    EXPECT_EQ(formBill.items[0].unitName, "Pcs") << "a bill from the form has no basket";
    EXPECT_EQ(formBill.items[0].unitMultiplier, 1);
    EXPECT_TRUE(formBill.otherCharges.isZero());
    EXPECT_EQ(formBill.notes, "");
}

} // namespace
} // namespace tv
