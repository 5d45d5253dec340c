// The bill as a WhatsApp text: its lines in order, the fixed-width rows, the amount column, and
// the links that carry it whole whatever the names hold.
#include "features/bill_book/services/bill_whatsapp_text.h"

#include "core/config/build_settings.h"
#include "support/money_printer.h"

#include <QtCore/QUrlQuery>

#include <algorithm>

#include <gtest/gtest.h>

namespace tv {
namespace {



// A bill with two sold lines, nothing but the subtotal and the net amount on it.
struct WhatsAppBill {
    BillPreviewInput input;
    BillPreviewState state;
    BillPreviewFigures figures;
    BillCashier cashier{QStringLiteral("Hamza"), QStringLiteral("Morning (09:00 AM - 05:00 PM)")};
    // The spaces around the name are deliberate: the text must show "*Ali Traders*" without them.
    BillTextShop shop{QStringLiteral(" Ali Traders "), QStringLiteral("Main Bazar, Lahore"), QStringLiteral("0300-1234567")};

    // The figures are set by hand to agree with the lines: 2 x 150 + 1 x 200 = 500, two items and
    // 2 + 1 = 3 units. The text prints what it is given, so a test that changes the lines changes
    // only the figures it looks at.
    WhatsAppBill()
    {
        input.billNo = QStringLiteral("INV-7");
        input.date = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
        state.currentItems = {{std::nullopt, QStringLiteral("Tea"), 2, test::rs(150)}, {std::nullopt, QStringLiteral("Sugar"), 1, test::rs(200)}};
        figures.subTotal = test::rs(500);
        figures.grandTotal = test::rs(500);
        figures.totalItemsCount = 2;
        figures.totalUnitsQty = 3;
    }
    // Built anew on each call, so a test can change any field first and then read the result.
    QString text() const { return billWhatsAppText(input, state, figures, QStringLiteral("Walk-in / Cash Customer"), cashier, shop); }
    // The text ends with a line break, so the split leaves an empty last piece. It is dropped
    // here, and the break itself is checked in the plain bill's test.
    QStringList lines() const
    {
        QStringList all = text().split(u'\n');
        all.removeLast(); // after the last line break
        return all;
    }
};

TEST(BillWhatsAppTextTest, APlainBillHasExactlyItsLines)
{
    const WhatsAppBill bill;
    const QString rule(32, u'-');
    // The complete bill in order. Comparing whole lists also catches a line too many, such as a
    // discount of zero or a returned row.
    const QStringList expected = {
        QString::fromUtf8("🧾 *BILL RECEIPT*"),
        QStringLiteral("*Ali Traders*"),
        QString::fromUtf8("📍 Main Bazar, Lahore"),
        QString::fromUtf8("📞 0300-1234567"),
        rule,
        QStringLiteral("Bill# INV-7  Date: 05-03-2026"),
        QStringLiteral("Party: Walk-in / Cash Customer"),
        QStringLiteral("Cashier: Hamza • Morning (09:00 AM - 05:00 PM)"),
        QStringLiteral("Total Items: 2  |  Total Qty: 3"),
        rule,
        QStringLiteral("Item         Qty   Rate   Amount"),
        rule,
        QStringLiteral("Tea           2    150      300"),
        QStringLiteral("Sugar         1    200      200"),
        rule,
        QStringLiteral("Sub Total:     Rs. 500.00"),
        QStringLiteral("Net Amount:    Rs. 500.00"),
        QStringLiteral("Payment:       Cash"),
        rule,
        QStringLiteral("Powered by: Talvoro"),
    };
    EXPECT_EQ(bill.lines(), expected);
    EXPECT_TRUE(bill.text().endsWith(QStringLiteral("Powered by: Talvoro\n"))) << "the last line ends with a break too";
}

TEST(BillWhatsAppTextTest, RowsKeepTheirColumns)
{
    // One sold or returned line and the exact row it must give, spaces included.
    struct Row {
        const char* what;
        QList<TransactionItem> sold;
        QList<BillReturnedLine> returned;
        QString row;
    };
    // A row is the name in 10 places, then quantity in 4, rate in 6 and amount in 8, right-aligned
    // with one space between, 31 in all. The [RET] marker is added before the cut: "Milk [RET]"
    // just fits, "Biscuit [RET]" becomes "Biscuit [R". A quantity of 12345 needs five places and
    // pushes the rest one to the right.
    const Row rows[] = {
        {"nine-character name, 2 x 150", {{std::nullopt, QStringLiteral("Surf Exce"), 2, test::rs(150)}}, {},
         QStringLiteral("Surf Exce ") + u' ' + QStringLiteral("   2") + u' ' + QStringLiteral("   150") + u' ' + QStringLiteral("     300")},
        {"a fraction of a unit", {{std::nullopt, QStringLiteral("Rice"), 1.5, test::rs(10)}}, {},
         QStringLiteral("Rice       1.50     10       15")},
        {"a long name is cut to ten", {{std::nullopt, QStringLiteral("Chocolate Cake"), 1, test::rs(900)}}, {},
         QStringLiteral("Chocolate     1    900      900")},
        {"a long number shifts the row, never cut", {{std::nullopt, QStringLiteral("Nails"), 12345, test::rs(2)}}, {},
         QStringLiteral("Nails      12345      2    24690")},
        {"a returned four-letter name keeps the marker", {}, {{QString(), QStringLiteral("Milk"), 1, test::rs(150)}},
         QStringLiteral("Milk [RET]   -1    150     -150")},
        {"a returned seven-letter name keeps three of it", {}, {{QString(), QStringLiteral("Biscuit"), 2, test::rs(40)}},
         QStringLiteral("Biscuit [R   -2     40      -80")},
    };
    for (const Row& row : rows) {
        WhatsAppBill bill;
        // Replaces the default lines, so the row under test is the only one in the table. The
        // totals keep their old values and are not looked at.
        bill.state.currentItems = row.sold;
        bill.state.returnedItems = row.returned;
        const QStringList lines = bill.lines();
        const qsizetype header = lines.indexOf(QStringLiteral("Item         Qty   Rate   Amount"));
        // Must stop here when the header is missing: with -1 the index below would be 1 and
        // compare the shop's name with the row.
        ASSERT_GE(header, 0) << row.what;
        // The header is followed by a rule, so the first row is two lines down.
        EXPECT_EQ(lines.value(header + 2), row.row) << row.what;
        EXPECT_EQ(lines.value(header + 3), QString(32, u'-')) << row.what << ": one row per line";
    }
}

TEST(BillWhatsAppTextTest, AmountLinesShowOnlyWhatTheBillHasInOneColumn)
{
    // The amounts add up: 500 - 20 + 25 + 10.50 - 150 = 365.50, and 400 received leaves 34.50
    // change. Values with a fraction are given in paisas, 100 to the rupee, so 36550 is Rs.
    // 365.50.
    WhatsAppBill bill;
    bill.input.discount = 20;
    bill.input.discountIsAmount = true;
    bill.figures.discountAmt = test::rs(20);
    bill.input.tax = test::rs(25);
    bill.input.otherCharges = Money::fromPaisas(1050);
    bill.state.returnedItems = {{QString(), QStringLiteral("Milk"), 1, test::rs(150)}};
    bill.figures.returnedValue = test::rs(150);
    bill.figures.grandTotal = Money::fromPaisas(36550);
    bill.input.receivedAmount = test::rs(400);
    bill.input.changeAmount = Money::fromPaisas(3450);
    bill.input.paymentMethod = QStringLiteral("Partial Payment");
    const QStringList lines = bill.lines();
    // The label is padded to 14 places, then comes a sign or a space, then "Rs. ". "Other
    // Charges:" fills the 14 exactly, so its plus follows with no gap.
    const QStringList amounts = {
        QStringLiteral("Sub Total:     Rs. 500.00"),     QStringLiteral("Discount:     -Rs. 20.00"),
        QStringLiteral("Tax:          +Rs. 25.00"),      QStringLiteral("Other Charges:+Rs. 10.50"),
        QStringLiteral("Returned:     -Rs. 150.00"),     QStringLiteral("Net Amount:    Rs. 365.50"),
        QStringLiteral("Received:      Rs. 400.00"),     QStringLiteral("Change:        Rs. 34.50"),
        QStringLiteral("Payment:       Partial Payment"),
    };
    const qsizetype first = lines.indexOf(amounts.first());
    ASSERT_GE(first, 0) << bill.text().toStdString();
    // Taken as one run from the subtotal on, so the order counts and no other line may stand
    // between them.
    EXPECT_EQ(lines.mid(first, amounts.size()), amounts);
    // "Rs. " starts at 15 and is four long, so the figures start at 19. The payment line is left
    // out because it names a method and holds no amount.
    for (const QString& line : amounts.mid(0, amounts.size() - 1))
        EXPECT_EQ(line.indexOf(QStringLiteral("Rs. ")) + 4, 19) << line.toStdString() << ": the amounts start in one column";

    // Each optional line goes with its own figure: none of them on a bill without it.
    const QString plain = WhatsAppBill().text();
    // A zero figure must drop its whole line and not print "Rs. 0.00"; "[RET]" stands for the rows
    // of returned goods.
    for (const char* label : {"Discount", "Tax:", "Other Charges:", "Returned:", "Received:", "Change:", "[RET]"})
        EXPECT_FALSE(plain.contains(QString::fromUtf8(label))) << label;
}

TEST(BillWhatsAppTextTest, APercentDiscountKeepsItsSignApart)
{
    WhatsAppBill bill;
    bill.input.discount = 12.5;
    bill.input.discountIsAmount = false;
    // 12.5 percent of the 500 subtotal is 62.50, which is 6250 paisas.
    bill.figures.discountAmt = Money::fromPaisas(6250);
    const QStringList lines = bill.lines();
    // The label comes from the same function the bill uses, so the test does not fix its wording.
    // This text only serves the failure message.
    const QString expected = billDiscountLabel(bill.input) + QStringLiteral(" -Rs. 62.50");
    // Checks the two ends and leaves the padding between them open, but asks for a space before
    // the minus, so a long label cannot run into the sign.
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
        return l.startsWith(billDiscountLabel(bill.input)) && l.endsWith(QStringLiteral(" -Rs. 62.50"));
    });
    EXPECT_TRUE(found) << expected.toStdString() << "\n" << bill.text().toStdString();
}

TEST(BillWhatsAppTextTest, TheShopIsTheBusinessAndOptionalLinesStayOut)
{
    // The first entry of present has to be the shop's line, since the second line of the bill is
    // compared with it; an empty list stands for "*Ali Traders*".
    struct Case {
        const char* what;
        BillTextShop shop;
        BillCashier cashier;
        QStringList present, absent;
    };
    // A blank name falls back to "*Talvoro Store*", and a phone of one space counts as none. A
    // cashier without a slot must not leave the dot behind, and a blank cashier takes the slot
    // away too.
    const Case cases[] = {
        {"blank name, no address, no phone, no cashier", {QStringLiteral("  "), QString(), QStringLiteral(" ")}, {},
         {QStringLiteral("*Talvoro Store*")}, {QString::fromUtf8("📍"), QString::fromUtf8("📞"), QStringLiteral("Cashier:")}},
        {"a cashier without a slot", {QStringLiteral("Ali Traders"), QString(), QString()}, {QStringLiteral(" Hamza "), std::nullopt},
         {QStringLiteral("*Ali Traders*"), QStringLiteral("Cashier: Hamza")}, {QStringLiteral("Cashier: Hamza •")}},
        {"a blank cashier is none", {QStringLiteral("Ali Traders"), QString(), QString()}, {QStringLiteral("  "), QStringLiteral("Morning")},
         {}, {QStringLiteral("Cashier:"), QStringLiteral("Morning")}},
    };
    for (const Case& c : cases) {
        WhatsAppBill bill;
        bill.shop = c.shop;
        bill.cashier = c.cashier;
        const QStringList lines = bill.lines();
        EXPECT_EQ(lines.value(1), c.present.isEmpty() ? QStringLiteral("*Ali Traders*") : c.present.first()) << c.what;
        for (const QString& p : c.present)
            EXPECT_TRUE(lines.contains(p)) << c.what << ": " << p.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(bill.text().contains(a)) << c.what << ": " << a.toStdString();
        // The bill sells Tea, so a heading taken from the first product would show up here.
        EXPECT_FALSE(bill.text().contains(QStringLiteral("*Tea*"))) << c.what << ": a product never names the shop";
    }
}

TEST(BillWhatsAppTextTest, LinksCarryTheDigitsAndTheWholeText)
{
    struct Row {
        const char* phone;
        const char* digits;
    };
    // A leading zero gives way to the country code, so 03001234567 becomes 923001234567, while a
    // number that already starts with 92 keeps its digits. Input with no usable digit gives an
    // empty text and not a bare code.
    const Row rows[] = {
        {"+92 300-123 4567", "923001234567"},
        {"(0300) 1234567", "923001234567"},
        {"", ""},
        {"no phone", ""},
        {"٠٣٠٠", ""}, // other scripts' digits are not WhatsApp's
    };
    for (const Row& row : rows)
        EXPECT_EQ(billWhatsAppDigits(QString::fromUtf8(row.phone)), QString::fromUtf8(row.digits)) << row.phone;

    // A name with "&", "#", "?" and "=" could end the text, start a fragment or add a query key.
    const QString text = QStringLiteral("Party: Ali & Sons #2 ?phone=1&x=y\n100% paid\n");
    // One link and what it must look like. hasPhone says whether the phone is a query item; it is
    // false for the web link with digits, where the phone stands in the path.
    struct Link {
        const char* what;
        QUrl url;
        QString start;
        bool hasPhone;
    };
    // The base comes from the build settings. Spaces and closing slashes are taken off because the
    // expected links add their own slash.
    QString base = whatsAppChatBase().trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const Link links[] = {
        {"app link with digits", billWhatsAppAppLink(QStringLiteral("923001234567"), text),
         QStringLiteral("whatsapp://send?phone=923001234567&text="), true},
        {"app link without digits", billWhatsAppAppLink(QString(), text), QStringLiteral("whatsapp://send?text="), false},
        {"web link with digits", billWhatsAppWebLink(QStringLiteral("923001234567"), text), base + QStringLiteral("/923001234567?text="),
         false},
        {"web link without digits", billWhatsAppWebLink(QString(), text), base + QStringLiteral("/?text="), false},
    };
    for (const Link& link : links) {
        ASSERT_TRUE(link.url.isValid()) << link.what;
        // Compared in encoded form, as the link is handed on; a decoded form would hide a missing
        // escape.
        const QString encoded = QString::fromLatin1(link.url.toEncoded());
        EXPECT_TRUE(encoded.startsWith(link.start)) << link.what << ": " << encoded.toStdString();
        // An unescaped "#" would turn the rest of the bill into a fragment.
        EXPECT_FALSE(link.url.hasFragment()) << link.what;
        const QUrlQuery query(link.url);
        // An unescaped "&" would show as extra items: the app link with digits has phone and text,
        // the others only text.
        EXPECT_EQ(query.queryItems().size(), link.hasPhone ? 2 : 1) << link.what;
        // Decoding must give back every character, the line breaks and the "%" of "100% paid"
        // included.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text) << link.what;
    }
}

} // namespace
} // namespace tv
