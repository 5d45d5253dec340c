// The receipt's input: the preview's figures and the stored bill's record turned into the
// renderer's fields, the shop it names, its logo and the file it is saved under.
#include "features/bill_book/services/bill_receipt_input.h"

#include "core/services/entity_media_service.h"
#include "core/utils/talvoro_logo.h"
#include "features/business/models/business.h"
#include "features/business/services/business_logo_storage.h"
#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/models/pos_settings_model.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "support/media_test.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// A shop with each field set to a different text, so a value that lands in the wrong receipt field
// is noticed. Tests that need a variation change their own copy.
ReceiptShop receiptInputShop()
{
    ReceiptShop shop;
    shop.id = QStringLiteral("biz-1");
    shop.name = QStringLiteral("Ali Traders");
    shop.address = QStringLiteral("Main Bazar");
    shop.phone = QStringLiteral("0300-1234567");
    shop.logo = QByteArray("logo-bytes");
    shop.headerNote = QStringLiteral("Welcome");
    shop.footerNote = QStringLiteral("Thanks");
    return shop;
}

// Builds the receipt from values that differ from field to field, then checks them one by one. The
// second half does the same with nothing filled in, to tell a missing value from a zero.
TEST(BillReceiptInputTest, APreviewedBillFillsEveryField)
{
    BillPreviewInput in;
    in.billNo = QStringLiteral("INV-9");
    in.date = QDateTime(QDate(2026, 4, 1), QTime(10, 15));
    in.paymentMethod = QStringLiteral("Partial Payment");
    in.bankName = QStringLiteral("Meezan");
    in.referenceNo = QStringLiteral("TID-1");
    in.discount = 20;
    in.discountIsAmount = true;
    in.tax = test::rs(25);
    in.otherCharges = test::rs(10);
    in.receivedAmount = test::rs(300);
    in.changeAmount = test::rs(0);
    in.paidAmount = test::rs(300);
    // Passed through as given, not worked out: 665.50 less the 300 paid would be 365.50, while the
    // receipt is expected to show 265.50.
    in.remainingBalance = Money::fromPaisas(26550);
    in.invoiceMode = QStringLiteral("fbr");
    in.fbrInvoiceNumber = QStringLiteral("IRN-5");
    in.fbrStatus = QStringLiteral("accepted");
    in.fbrQrCode = QStringLiteral("QR-5");
    in.fbrPosId = QStringLiteral("POS-5");
    BillPreviewState state;
    // Tea has no product id; a receipt line carries just a name, a quantity and a price, so the id
    // makes no difference to what is printed.
    state.currentItems = {{QStringLiteral("p1"), QStringLiteral("Sugar"), 3, test::rs(150)}, {std::nullopt, QStringLiteral("Tea"), 2.5, test::rs(100)}};
    state.returnedItems = {{QStringLiteral("p3"), QString(), 1, test::rs(50)}};
    // The lines give 3 x 150 + 2.5 x 100 = 700, and 700 - 20 + 25 + 10 - 50 would be 665. The
    // total here is 665.50, so finding it on the receipt proves that the figures are copied and
    // not added up again.
    BillPreviewFigures figures{.subTotal = test::rs(700), .discountAmt = test::rs(20), .returnedValue = test::rs(50),
                               .grandTotal = Money::fromPaisas(66550), .totalItemsCount = 2, .totalUnitsQty = 5.5};
    const BillCashier cashier{QStringLiteral("Sana"), QStringLiteral("Morning")};

    const ReceiptDocumentData d =
        receiptOfPreview(in, state, figures, QStringLiteral("Khalid"), QStringLiteral("0321-7654321"), cashier, receiptInputShop());
    EXPECT_EQ(d.shopId, QStringLiteral("biz-1"));
    EXPECT_EQ(d.billNo, QStringLiteral("INV-9"));
    EXPECT_EQ(d.date, in.date);
    EXPECT_EQ(d.storeName, QStringLiteral("Ali Traders"));
    EXPECT_EQ(d.storeAddress, QStringLiteral("Main Bazar"));
    EXPECT_EQ(d.storePhone, QStringLiteral("0300-1234567"));
    EXPECT_EQ(d.logoBytes, QByteArray("logo-bytes"));
    // Fatal, because the optional is dereferenced in the next checks.
    ASSERT_TRUE(d.appLogoBytes);
    // fromData gives a null image when the bytes cannot be decoded, so this goes further than
    // checking that there are some bytes.
    EXPECT_FALSE(QImage::fromData(*d.appLogoBytes).isNull()) << "the built-in logo as an image the renderer can read";
    EXPECT_EQ(*d.appLogoBytes, talvoroLogoPng());
    EXPECT_EQ(d.partyName, QStringLiteral("Khalid"));
    EXPECT_EQ(d.partyPhone, QStringLiteral("0321-7654321"));
    EXPECT_EQ(d.cashierName, QStringLiteral("Sana"));
    EXPECT_EQ(d.cashierSlot, QStringLiteral("Morning"));
    // List equality also compares the order, so the lines must print in the order they were sold.
    const QList<ReceiptLineItem> sold = {{QStringLiteral("Sugar"), 3, test::rs(150)}, {QStringLiteral("Tea"), 2.5, test::rs(100)}};
    EXPECT_EQ(d.items, sold);
    const QList<ReceiptLineItem> returned = {{QStringLiteral("Item"), 1, test::rs(50)}};
    EXPECT_EQ(d.returnedItems, returned) << "a returned line without a name prints as Item";
    EXPECT_EQ(d.subtotal, test::rs(700));
    EXPECT_EQ(d.discount, test::rs(20));
    // The expected label comes from the preview's own function, which keeps screen and receipt
    // worded alike; for this amount discount it is "Discount:".
    EXPECT_EQ(d.discountLabel, billDiscountLabel(in));
    EXPECT_EQ(d.tax, test::rs(25));
    EXPECT_EQ(d.otherCharges, test::rs(10));
    EXPECT_EQ(d.returnedAmount, test::rs(50));
    EXPECT_EQ(d.netTotal, Money::fromPaisas(66550));
    EXPECT_EQ(d.receivedAmount, test::rs(300));
    EXPECT_EQ(d.changeAmount, Money());
    EXPECT_EQ(d.paidAmount, test::rs(300));
    EXPECT_EQ(d.balanceDue, Money::fromPaisas(26550));
    EXPECT_EQ(d.paymentMethod, QStringLiteral("Partial Payment"));
    EXPECT_EQ(d.bankName, QStringLiteral("Meezan"));
    EXPECT_EQ(d.referenceNo, QStringLiteral("TID-1"));
    EXPECT_EQ(d.invoiceMode, QStringLiteral("fbr"));
    EXPECT_EQ(d.fbrInvoiceNumber, QStringLiteral("IRN-5"));
    EXPECT_EQ(d.fbrStatus, QStringLiteral("accepted")) << "the receipt prints as fiscal only by the authority's answer";
    EXPECT_EQ(d.fbrQrCode, QStringLiteral("QR-5"));
    EXPECT_EQ(d.fbrPosId, QStringLiteral("POS-5"));
    EXPECT_EQ(d.headerNote, QStringLiteral("Welcome"));
    EXPECT_EQ(d.footerNote, QStringLiteral("Thanks"));

    // Nothing given: nothing printed for paid and balance, no cashier.
    const ReceiptDocumentData bare = receiptOfPreview(BillPreviewInput{}, BillPreviewState{}, BillPreviewFigures{}, kWalkInCustomer, {}, {}, {});
    // These are optionals that must hold no value: a paid amount of 0 that was given would be
    // something else than no paid row.
    EXPECT_FALSE(bare.paidAmount);
    EXPECT_FALSE(bare.balanceDue);
    EXPECT_FALSE(bare.cashierName);
    EXPECT_EQ(bare.storeName, QStringLiteral("Talvoro Store")) << "no business";
}

TEST(BillReceiptInputTest, TheShopTakesTheBusinessTheUserAndTheNotes)
{
    // Names, addresses and notes are padded or blank on purpose: blank text has to fall through to
    // the next source, and padding shows which fields get trimmed.
    Business business;
    business.id = QStringLiteral("biz-1");
    business.name = QStringLiteral("  Ali Traders ");
    business.address = QStringLiteral(" ");
    business.phone = QStringLiteral(" 0300-1234567 ");
    PrinterStudioSettingsModel profile;
    profile.headerNote = QStringLiteral("   ");
    profile.footerNote = QStringLiteral(" Come again ");
    PosSettingsModel pos;
    pos.receiptHeaderNote = QStringLiteral("No returns after 7 days");
    pos.receiptFooterNote = QStringLiteral("POS footer");

    // Address and notes each have two sources, tried in order: the business before the user's
    // address, and the printer profile before the POS settings.
    const ReceiptShop shop = ReceiptShop::of(business, QStringLiteral(" Model Town, Lahore "), profile, pos);
    EXPECT_EQ(shop.id, QStringLiteral("biz-1"));
    // Read through receiptStoreName, which trims the name and puts in the default one when nothing
    // is left.
    EXPECT_EQ(receiptStoreName(shop), QStringLiteral("Ali Traders"));
    EXPECT_EQ(shop.address, QStringLiteral("Model Town, Lahore")) << "a blank business address gives the user's";
    EXPECT_EQ(shop.phone, QStringLiteral("0300-1234567"));
    EXPECT_EQ(shop.headerNote, QStringLiteral("No returns after 7 days")) << "a blank profile note gives the POS note";
    // A note is judged blank by its trimmed text but kept as typed, so the spaces stay, unlike
    // those of the address and phone.
    EXPECT_EQ(shop.footerNote, QStringLiteral(" Come again "));

    // The second round turns the choices over: now the business has an address, which wins over
    // the user's, and its name is the blank one.
    business.address = QStringLiteral(" Shop 4, Liberty ");
    business.name = QStringLiteral("   ");
    const ReceiptShop own = ReceiptShop::of(business, QStringLiteral("Model Town"), profile, pos);
    EXPECT_EQ(own.address, QStringLiteral("Shop 4, Liberty"));
    EXPECT_EQ(receiptStoreName(own), QStringLiteral("Talvoro Store")) << "a blank name";

    // Without a business nothing is made up for the id or the address; just the printed store name
    // has a default.
    const ReceiptShop none = ReceiptShop::of(std::nullopt, QString(), PrinterStudioSettingsModel{}, PosSettingsModel{});
    EXPECT_TRUE(none.id.isEmpty());
    EXPECT_TRUE(none.address.isEmpty());
    EXPECT_EQ(receiptStoreName(none), QStringLiteral("Talvoro Store"));
}

// The price stays positive and the quantity carries the sign, so a returned line has a negative
// total: -1 at 450 gives -450. Prices are passed in whole rupees.
InvoiceItemModel storedLine(const char* name, double quantity, qint64 rupees)
{
    InvoiceItemModel line;
    line.productName = QString::fromUtf8(name);
    line.quantity = quantity;
    line.unitPrice = test::rs(rupees);
    line.totalPrice = line.unitPrice.times(quantity);
    return line;
}

// The two lines add up to the total: 2 x 150 + 200 = 500. A test that replaces the lines has to
// set the total again when it matters there. The payment method follows the status, cash for a
// paid bill and credit for the rest.
InvoiceModel storedBill(InvoiceStatus status, qint64 paidRupees)
{
    InvoiceModel bill;
    bill.id = QStringLiteral("inv-1");
    bill.businessId = QStringLiteral("biz-9");
    bill.invoiceNumber = QStringLiteral("INV-12");
    bill.items = QList<InvoiceItemModel>{storedLine("Sugar", 2, 150), storedLine("Tea", 1, 200)};
    bill.totalAmount = test::rs(500);
    bill.paidAmount = test::rs(paidRupees);
    bill.status = status;
    bill.paymentMethod = status == InvoiceStatus::paid ? PaymentMethod::cash : PaymentMethod::credit;
    return bill;
}

// The balance is the net less what was paid, and it appears only when something is left and the
// status is not paid. Of 500 with 200 paid, 300 is owed; with 600 paid the result would be -100,
// and no balance is shown.
TEST(BillReceiptInputTest, AStoredBillsPaidAndBalance)
{
    struct Case {
        const char* what;
        InvoiceStatus status;
        qint64 paid;
        // nullopt expects the row to be missing from the receipt, which is why an unpaid bill with
        // 0 paid has no paid amount.
        std::optional<Money> paidAmount, balance;
    };
    const Case cases[] = {
        {"a paid bill never owes, whatever it paid", InvoiceStatus::paid, 200, test::rs(200), std::nullopt},
        {"unpaid 500 with 200 paid", InvoiceStatus::unpaid, 200, test::rs(200), test::rs(300)},
        {"unpaid, nothing paid", InvoiceStatus::unpaid, 0, std::nullopt, test::rs(500)},
        {"partial, paid in full", InvoiceStatus::partial, 500, test::rs(500), std::nullopt},
        {"paid more than the net", InvoiceStatus::partial, 600, test::rs(600), std::nullopt},
    };
    // The net is checked in each case too, so neither status nor payment may change it.
    for (const Case& c : cases) {
        const ReceiptDocumentData d = receiptOfStoredBill(storedBill(c.status, c.paid), CustomerModel{}, QStringLiteral("TALVORO"),
                                                          receiptInputShop(), {});
        EXPECT_EQ(d.netTotal, test::rs(500)) << c.what;
        EXPECT_EQ(d.paidAmount, c.paidAmount) << c.what;
        EXPECT_EQ(d.balanceDue, c.balance) << c.what;
    }

    // A balance of a paisa is owed; less is not representable.
    InvoiceModel paisa = storedBill(InvoiceStatus::partial, 0);
    // One paisa short of the 50000 that the bill comes to.
    paisa.paidAmount = Money::fromPaisas(49999);
    EXPECT_EQ(receiptOfStoredBill(paisa, CustomerModel{}, QString(), receiptInputShop(), {}).balanceDue, Money::fromPaisas(1));
}

TEST(BillReceiptInputTest, AStoredBillsLinesPartyAndShop)
{
    // One bill is changed step by step through this test, so each later block starts from what the
    // earlier ones left on it.
    InvoiceModel bill = storedBill(InvoiceStatus::paid, 0);
    // One line of each kind: sold, nothing, returned, and returned without a name. The sign of the
    // quantity alone decides the list a line goes to.
    bill.items = QList<InvoiceItemModel>{storedLine("Sugar", 2, 150), storedLine("Gone", 0, 99), storedLine("Tea", -1, 200),
                                         InvoiceItemModel{.quantity = -2, .unitPrice = test::rs(30)}};
    bill.discount = test::rs(10);
    bill.taxAmount = test::rs(5);
    bill.otherCharges = test::rs(3);
    // The cashier resolved for a preview would refuse this word as generic; here the stored text
    // is expected back unchanged.
    bill.cashierName = QStringLiteral("owner");
    bill.cashierSlot = QStringLiteral("Evening");
    bill.bankName = QStringLiteral("HBL");
    bill.referenceNo = QStringLiteral("TID-9");
    bill.invoiceMode = InvoiceMode::fbr;
    bill.fbrInvoiceNumber = QStringLiteral("IRN-12");
    // The invoice number, the code and the fbr mode are all filled in, so the unanswered status is
    // what keeps the bill from printing as fiscal.
    bill.fbrStatus = QStringLiteral("pending_upload");
    bill.fbrQrCode = QStringLiteral("QR-12");
    bill.fbrPosId = QStringLiteral("P-12");
    CustomerModel khalid;
    khalid.id = QStringLiteral("c-1");
    khalid.name = QStringLiteral("Khalid");
    khalid.phoneNumber = QStringLiteral("0321-7654321");

    // The customer passed beside the bill stands in for the party it does not name; the last
    // argument, the loaded customers, is empty here.
    const ReceiptDocumentData d = receiptOfStoredBill(bill, khalid, QStringLiteral("Ali Traders"), receiptInputShop(), {});
    const QList<ReceiptLineItem> sold = {{QStringLiteral("Sugar"), 2, test::rs(150)}};
    // Quantities of -1 and -2 are turned positive. A line without a name is called "Product" on a
    // stored bill, where the preview calls it "Item".
    const QList<ReceiptLineItem> returned = {{QStringLiteral("Tea"), 1, test::rs(200)}, {QStringLiteral("Product"), 2, test::rs(30)}};
    EXPECT_EQ(d.items, sold) << "a line of quantity 0 goes nowhere";
    EXPECT_EQ(d.returnedItems, returned) << "returned lines keep a positive quantity";
    EXPECT_EQ(d.returnedAmount, Money{}) << "listed, and taken off no figure: the sold lines hold what stayed";
    // Compared with the model's own sum and not a fixed number, so the receipt and the bill cannot
    // drift apart; the same goes for the received and change amounts below.
    EXPECT_EQ(d.subtotal, bill.computedSubtotal());
    EXPECT_EQ(d.discount, test::rs(10));
    EXPECT_EQ(d.discountLabel, QStringLiteral("Discount:"));
    EXPECT_EQ(d.tax, test::rs(5));
    EXPECT_EQ(d.otherCharges, test::rs(3));
    EXPECT_EQ(d.receivedAmount, bill.effectiveReceivedAmount());
    EXPECT_EQ(d.changeAmount, bill.effectiveChangeAmount());
    EXPECT_EQ(d.partyName, QStringLiteral("Khalid")) << "no own party name: the customer's";
    EXPECT_EQ(d.partyPhone, QStringLiteral("0321-7654321"));
    EXPECT_EQ(d.cashierName, QStringLiteral("owner")) << "as stored";
    EXPECT_EQ(d.cashierSlot, QStringLiteral("Evening"));
    EXPECT_EQ(d.storeName, QStringLiteral("Ali Traders"));
    EXPECT_EQ(d.shopId, QStringLiteral("biz-1"));
    EXPECT_EQ(d.billNo, QStringLiteral("INV-12"));
    EXPECT_EQ(d.date, bill.createdAt);
    // Not set in this test: it comes from the paid status given to the helper, turned into its
    // text form.
    EXPECT_EQ(d.paymentMethod, QStringLiteral("cash"));
    EXPECT_EQ(d.bankName, QStringLiteral("HBL"));
    EXPECT_EQ(d.referenceNo, QStringLiteral("TID-9"));
    EXPECT_EQ(d.invoiceMode, QStringLiteral("fbr"));
    EXPECT_EQ(d.fbrInvoiceNumber, QStringLiteral("IRN-12"));
    EXPECT_EQ(d.fbrStatus, QStringLiteral("pending_upload"));
    EXPECT_FALSE(d.isFiscal()) << "a bill the authority has not answered never prints as fiscal";
    EXPECT_EQ(d.fbrQrCode, QStringLiteral("QR-12"));
    EXPECT_EQ(d.fbrPosId, QStringLiteral("P-12"));
    EXPECT_EQ(d.logoBytes, QByteArray("logo-bytes"));
    EXPECT_EQ(d.headerNote, QStringLiteral("Welcome"));

    // The bill's own party wins, trimmed.
    bill.partyName = QStringLiteral(" Ali Raza ");
    bill.partyPhone = QStringLiteral(" 0333 ");
    // The customer is still passed in, so the result shows that the bill's own name and phone come
    // first.
    const ReceiptDocumentData own = receiptOfStoredBill(bill, khalid, QString(), receiptInputShop(), {});
    EXPECT_EQ(own.partyName, QStringLiteral("Ali Raza"));
    EXPECT_EQ(own.partyPhone, QStringLiteral("0333"));

    // The sheet's walk-in stand-in of a bill that names a customer: the loaded customer.
    bill.partyName = QStringLiteral("  ");
    // Cleared as well as the name, or the bill's own phone would still win over the one of the
    // loaded customer.
    bill.partyPhone.reset();
    // The id is what links the bill to Khalid in the loaded list, as neither the bill nor the
    // walk-in record names him now.
    bill.customerId = QStringLiteral("c-1");
    CustomerModel walkIn;
    walkIn.name = kWalkInCustomer;
    const ReceiptDocumentData loaded = receiptOfStoredBill(bill, walkIn, QString(), receiptInputShop(), {khalid});
    EXPECT_EQ(loaded.partyName, QStringLiteral("Khalid"));
    EXPECT_EQ(loaded.partyPhone, QStringLiteral("0321-7654321"));
    // The same call with an empty list: the id leads nowhere, and the name of the passed customer
    // is printed.
    EXPECT_EQ(receiptOfStoredBill(bill, walkIn, QString(), receiptInputShop(), {}).partyName, kWalkInCustomer)
        << "not loaded: the stand-in";

    // No active business: the bill's own shop id, and no logo.
    ReceiptShop noBusiness = receiptInputShop();
    // Only the id is cleared; the logo bytes are still in the shop, so their absence below comes
    // from the missing id.
    noBusiness.id.clear();
    const ReceiptDocumentData away = receiptOfStoredBill(bill, walkIn, QStringLiteral("TALVORO"), noBusiness, {});
    EXPECT_EQ(away.shopId, QStringLiteral("biz-9"));
    EXPECT_FALSE(away.logoBytes);
}

TEST(BillReceiptInputTest, AllReturnedBillHasNoSoldLinesAndNoNegativeNet)
{
    // Returned and not paid, so the missing balance checked at the end follows from a net of zero
    // and not from the status.
    InvoiceModel bill = storedBill(InvoiceStatus::returned, 0);
    bill.items = QList<InvoiceItemModel>{storedLine("Sugar", -2, 150), storedLine("Tea", -1, 200)};
    // Matches the lines, -300 and -200. Printed as it is, the receipt would show a negative amount
    // to pay.
    bill.totalAmount = test::rs(-500);
    const ReceiptDocumentData d = receiptOfStoredBill(bill, CustomerModel{}, QString(), receiptInputShop(), {});
    EXPECT_TRUE(d.items.isEmpty());
    EXPECT_EQ(d.returnedItems.size(), 2);
    // Both lines are listed but add nothing to this figure, for the sold side is already empty and
    // subtracting them again would count them twice.
    EXPECT_EQ(d.returnedAmount, Money{});
    EXPECT_EQ(d.netTotal, Money()) << "raised to 0";
    EXPECT_FALSE(d.balanceDue);
}

// An exchange of 450 for 120 on a bill paid 500 with 50 change: every printed row adds up to the
// net amount, and the 330 handed back is on a line of its own. (It printed "Sub Total 120 ·
// Returned / Refund -450 · Net Amount 120", and the 330 was on no line.)
TEST(BillReceiptInputTest, AnExchangesReceiptAddsUpAndShowsWhatWasHandedBack)
{
    // The paid amount is set to the new net of 120, while the received and change amounts below
    // still tell of the first sale: 500 - 50 = 450 was kept then, which is 330 more than the bill
    // now comes to.
    InvoiceModel bill = storedBill(InvoiceStatus::paid, 120);
    bill.items = QList<InvoiceItemModel>{storedLine("Biscuits", 1, 120), storedLine("Ghee", -1, 450)};
    bill.totalAmount = test::rs(120);
    bill.receivedAmount = test::rs(500);
    bill.changeAmount = test::rs(50);
    const ReceiptDocumentData d = receiptOfStoredBill(bill, CustomerModel{}, QString(), receiptInputShop(), {});
    EXPECT_EQ(d.subtotal, test::rs(120));
    EXPECT_EQ(d.returnedItems.size(), 1) << "the goods back are listed";
    // Adds up the printed rows and expects the net. It holds because the returned amount is zero:
    // taking off 450 for the ghee would leave -330 where the net says 120.
    EXPECT_EQ(d.subtotal - d.discount + d.tax + d.otherCharges - d.returnedAmount, d.netTotal);
    EXPECT_EQ(d.netTotal, test::rs(120));
    EXPECT_EQ(d.refundedAmount, test::rs(330));
    // The plain bill has two sold lines and no returned one, so no refund row may appear on it.
    const InvoiceModel plain = storedBill(InvoiceStatus::paid, 500);
    EXPECT_FALSE(receiptOfStoredBill(plain, CustomerModel{}, QString(), receiptInputShop(), {}).refundedAmount) << "nothing came back";
}

// Characters such as dots, slashes and hyphens are replaced by one underscore each, without
// merging neighbours. "../../" is six characters and gives six underscores, after the one that
// already belongs to "Bill_".
TEST(BillReceiptInputTest, TheFileNameStaysInItsFolder)
{
    struct Row {
        const char* billNo;
        const char* file;
    };
    const Row rows[] = {
        {"1042", "Bill_1042.pdf"},
        {"INV-7", "Bill_INV_7.pdf"},
        {"../../etc/passwd", "Bill_______etc_passwd.pdf"},
        {"INV/2026/7", "Bill_INV_2026_7.pdf"},
        {"a\\b", "Bill_a_b.pdf"},
    };
    for (const Row& row : rows) {
        const QString name = billPdfFileName(QString::fromUtf8(row.billNo));
        EXPECT_EQ(name, QString::fromUtf8(row.file)) << row.billNo;
        // Checked apart from the exact names, so the rule still holds for a row added later. The
        // dot of ".pdf" is no problem, as the dots of the number itself are gone.
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) << row.billNo;
    }
}

using BillReceiptLogoTest = test::MediaTest;

TEST_F(BillReceiptLogoTest, TheLogoOfTheReceipt)
{
    // One shared instance, so what a step stores here is still there for the steps after it.
    auto& logos = BusinessLogoStorage::instance();
    // One colour for each source, so the bytes that come back tell which of them the logo was
    // taken from.
    const QByteArray stored = test::encode(test::flat(8, 8, Qt::red));
    const QByteArray onRecord = test::encode(test::flat(8, 8, Qt::green));
    const QByteArray owners = test::encode(test::flat(8, 8, Qt::blue));
    const QByteArray fetched = test::encode(test::flat(8, 8, Qt::yellow));
    test::run(logos.cacheLogoLocally(QStringLiteral("biz-stored"), media_paths::dataUri(QStringLiteral("image/png"), stored)));
    // Stored first and then cleared, so this business has a logo that was removed, which is not
    // the same as never having had one.
    test::run(logos.cacheLogoLocally(QStringLiteral("biz-cleared"), media_paths::dataUri(QStringLiteral("image/png"), stored)));
    test::run(logos.clearLogo(QStringLiteral("biz-cleared")));
    // A web address this PC has not seen, with a copy kept under the business's media key.
    prefs().setValue(EntityMediaService::kPinPrefix + EntityMediaService::entityKey(MediaKind::businessLogo, QStringLiteral("biz-web")),
                     QString::fromLatin1(fetched.toBase64()));

    // Returns an optional, the type that the cases hold and logoOf is given; a null logoUrl makes
    // a business whose record has no address.
    const auto business = [](const char* id, std::optional<QString> logoUrl) {
        Business b;
        b.id = QString::fromUtf8(id);
        b.logoUrl = std::move(logoUrl);
        return std::optional<Business>(b);
    };
    // The image itself is inside the address, so the cases that use it need no fetch.
    const QString recordUri = media_paths::dataUri(QStringLiteral("image/png"), onRecord);
    struct Case {
        const char* what;
        std::optional<Business> business;
        std::optional<QString> ownerFallback;
        std::optional<QByteArray> logo;
    };
    // The order is the stored address, the record's, then the owner's fallback. Clearing stops the
    // search: biz-cleared still has an address on its record, and no logo is expected. Of the two
    // web addresses, biz-web has a copy kept under its media key and biz-down has none.
    const Case cases[] = {
        {"the stored address before the record's", business("biz-stored", recordUri), std::nullopt, stored},
        {"the record's address", business("biz-record", recordUri), std::nullopt, onRecord},
        {"the owner's fallback", business("biz-none", std::nullopt), QStringLiteral("data:image/png;base64,") + owners.toBase64(), owners},
        {"a cleared logo never comes back", business("biz-cleared", recordUri), std::nullopt, std::nullopt},
        {"fetched when not on this PC", business("biz-web", QStringLiteral("https://logos.example/biz-web.png")), std::nullopt, fetched},
        {"a failed fetch: no logo", business("biz-down", QStringLiteral("https://logos.example/down.png")), std::nullopt, std::nullopt},
        {"no address anywhere", business("biz-none", std::nullopt), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Set in each round, also to nothing, because the shared storage would keep the value of
        // an earlier case. The last one uses biz-none again and would otherwise find the owner's
        // logo.
        logos.setOwnerFallbackUrl(c.ownerFallback);
        EXPECT_EQ(test::run(ReceiptShop::logoOf(c.business)), c.logo) << c.what;
    }
}

} // namespace
} // namespace tv
