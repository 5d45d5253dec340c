// The route data of a stored bill's preview: its lines sold and returned apart, its figures, and
// the party from the bill or else its customer, marked as a bill already saved.
#include "features/pos/services/bill_preview_extra.h"

#include "features/pos/models/invoice_model.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The stored total of 900 differs on purpose from what the lines give: 2 x 450 sold, less 50 off,
// less 450 back, is 400. A test can therefore tell whether a figure was read from the bill or
// worked out from its lines.
InvoiceModel storedBill()
{
    InvoiceModel b;
    b.id = "i-7";
    b.invoiceNumber = "INV-0007";
    b.customerId = "c-1";
    b.totalAmount = Money::fromRupees(900);
    b.discount = Money::fromRupees(50);
    b.paidAmount = Money::fromRupees(400);
    b.status = InvoiceStatus::partial;
    b.cashierName = "Bilal";
    InvoiceItemModel sold;
    sold.id = "l-1";
    sold.productId = "p-1";
    sold.productName = "Sugar";
    sold.quantity = 2;
    sold.unitPrice = Money::fromRupees(450);
    // A copy of the sold line, so the product, name and rate are the same and the negative
    // quantity alone marks it as a return.
    InvoiceItemModel back = sold;
    back.id = "l-2";
    back.quantity = -1;
    b.items = QList<InvoiceItemModel>{sold, back};
    return b;
}

TEST(BillPreviewExtra, AStoredBillIsShownAsSavedWithItsLinesAndParty)
{
    // The bill holds this customer's id but no name or phone of its own, so both must come from
    // the model passed in.
    CustomerModel khalid;
    khalid.id = "c-1";
    khalid.name = "Khalid";
    khalid.phoneNumber = "03001234567";
    const QVariantMap m = buildBillPreviewExtra(storedBill(), khalid);
    EXPECT_EQ(m.value("billNo").toString(), "INV-0007");
    EXPECT_EQ(m.value("invoiceId").toString(), "i-7");
    EXPECT_TRUE(m.value("isExistingInvoice").toBool());
    EXPECT_EQ(m.value("customerId").toString(), "c-1");
    EXPECT_EQ(m.value("partyName").toString(), "Khalid") << "the bill names no party: its customer's name";
    EXPECT_EQ(m.value("partyPhone").toString(), "03001234567");
    EXPECT_EQ(m.value("cashierName").toString(), "Bilal");
    // The size is asserted before first() is read, here and for the returned lines. One entry also
    // shows that the returned line did not slip in among the sold ones.
    ASSERT_EQ(m.value("items").toList().size(), 1);
    EXPECT_EQ(m.value("items").toList().first().toMap().value("name").toString(), "Sugar");
    EXPECT_DOUBLE_EQ(m.value("items").toList().first().toMap().value("rate").toDouble(), 450);
    // The line stored as -1 appears here as 1: the list it stands in says it is a return, not its
    // sign. Its price is under unitPrice, while a sold line has it under rate.
    ASSERT_EQ(m.value("returnedItems").toList().size(), 1);
    EXPECT_DOUBLE_EQ(m.value("returnedItems").toList().first().toMap().value("quantity").toDouble(), 1) << "the size of what came back";
    EXPECT_DOUBLE_EQ(m.value("returnedItems").toList().first().toMap().value("unitPrice").toDouble(), 450);
    // The stored total wins while it is not zero; the lines would make 400.
    EXPECT_DOUBLE_EQ(m.value("total").toDouble(), 900);
    EXPECT_DOUBLE_EQ(m.value("discount").toDouble(), 50);
    EXPECT_TRUE(m.value("isDiscountAmount").toBool()) << "a stored discount is an amount";
    EXPECT_DOUBLE_EQ(m.value("paidAmount").toDouble(), 400);

    // A bill with no party and no customer falls back to the walk-in name, and the customerId key
    // is left out instead of being set to an empty text.
    const QVariantMap walkIn = buildBillPreviewExtra(InvoiceModel{});
    EXPECT_EQ(walkIn.value("partyName").toString(), "Walk-in / Cash Customer");
    EXPECT_FALSE(walkIn.contains("customerId"));
}

TEST(BillPreviewExtra, AStoredBillsMapHoldsOnlyWhatTheBillKnows)
{
    const QVariantMap m = buildBillPreviewExtra(storedBill());
    // These keys must be absent, not present with a zero or an empty value, since contains() is
    // true for either.
    for (const char* key : {"remainingBalance", "supplierId", "bankId"})
        EXPECT_FALSE(m.contains(key)) << key;
    EXPECT_TRUE(m.value("isTaxAmount").toBool());
    EXPECT_FALSE(m.value("isFromPos").toBool());

    // Returned lines given by the caller replace the bill's own; none at all leaves the key out.
    const QVariantList given{QVariantMap{{"productId", "p-1"}, {"name", "Sugar"}, {"quantity", 2}, {"unitPrice", 450}}};
    // The quantity of 2 differs from the bill's own return of 1, so equality shows that the given
    // list took its place and was not added to it.
    EXPECT_EQ(buildBillPreviewExtra(storedBill(), std::nullopt, given).value("returnedItems").toList(), given);
    InvoiceModel noReturns = storedBill();
    // The returned line is the last one in storedBill, so this leaves the sale alone. Keep that
    // order if lines are added there.
    noReturns.items->removeLast();
    EXPECT_FALSE(buildBillPreviewExtra(noReturns).contains("returnedItems"));

    // A line of nothing goes nowhere.
    InvoiceModel zero = noReturns;
    // Zero is neither above nor below zero, so the line counts as neither sold nor returned.
    zero.items->first().quantity = 0;
    EXPECT_TRUE(buildBillPreviewExtra(zero).value("items").toList().isEmpty());
    EXPECT_FALSE(buildBillPreviewExtra(zero).contains("returnedItems"));
}

TEST(BillPreviewExtra, ItsFiguresAreTheBillsEffectiveOnes)
{
    InvoiceModel b = storedBill();
    // A zero total makes the bill work its total out from the lines: 900 - 50 - 450 = 400. The
    // received and change amounts are left unset for the same reason, so that they are derived
    // too.
    b.totalAmount = Money{};
    b.receivedAmount = std::nullopt;
    b.changeAmount = std::nullopt;
    const QVariantMap m = buildBillPreviewExtra(b);
    EXPECT_DOUBLE_EQ(m.value("total").toDouble(), b.effectiveNetTotal().toDouble());
    // Checked against the number as well as the model, because the line above would still pass if
    // the model's own sum were wrong.
    EXPECT_DOUBLE_EQ(m.value("total").toDouble(), 400) << "900 sold, 50 off, 450 back";
    EXPECT_DOUBLE_EQ(m.value("receivedAmount").toDouble(), b.effectiveReceivedAmount().toDouble());
    EXPECT_DOUBLE_EQ(m.value("changeAmount").toDouble(), b.effectiveChangeAmount().toDouble());

    // A zero amount removes the key altogether, so a reader of the map has to handle its absence.
    b.paidAmount = Money{};
    EXPECT_FALSE(buildBillPreviewExtra(b).contains("paidAmount")) << "nothing paid is no paid amount";
}

// One row pairs the method as stored and the bill's status with the text the preview must show.
struct MethodCase {
    const char* stored;
    InvoiceStatus status;
    const char* shown;
};

TEST(BillPreviewExtra, ABillStoredWithoutAMethodIsNamedByItsStatus)
{
    // The status decides only when the method is empty: unpaid gives Credit, paid gives Cash. A
    // stored method is kept, with cash shown as Cash.
    const MethodCase cases[] = {
        {"", InvoiceStatus::unpaid, "Credit"},
        {"", InvoiceStatus::paid, "Cash"},
        {"cash", InvoiceStatus::paid, "Cash"},
        {"JazzCash", InvoiceStatus::paid, "JazzCash"},
        {"Credit", InvoiceStatus::unpaid, "Credit"},
        {"Partial Payment", InvoiceStatus::partial, "Partial Payment"},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.stored);
        // The bill is parsed from JSON instead of being filled in by hand, so the reading of an
        // empty payment_method is tested along with the preview.
        const std::optional<InvoiceModel> b = InvoiceModel::fromJson(
            QJsonObject{{"id", "i-1"}, {"invoice_number", "INV-1"}, {"payment_method", c.stored}, {"status", toText(c.status)}});
        // The bill is dereferenced next, so a row that fails to parse must end the test here.
        ASSERT_TRUE(b);
        EXPECT_EQ(buildBillPreviewExtra(*b).value("paymentMethod").toString(), c.shown);
    }
}

} // namespace
} // namespace tv
