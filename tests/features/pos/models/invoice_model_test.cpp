// Saved bills read from table rows, and the totals every bill view derives from them.
#include "features/pos/models/invoice_model.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Pins how a saved bill is read from its JSON row, written back, and turned into the figures that
// bill views show. The read tests go through fromJson, which gives either a bill or nothing plus
// an error text; the write test sends a bill through toJson and back. The totals tests mostly set
// stored amounts and lines directly, because the derived figures depend on which of those agree
// with each other. The last test runs the stored words for status, method, tier and mode in both
// directions.
QJsonObject row(const char* json)
{
    // Text that does not parse gives an empty object here, not a failure, so a typo in a literal
    // shows up as a row of defaults.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

Money rupees(double amount)
{
    // value() needs a conversion that succeeded, so this helper takes only amounts that Money
    // accepts.
    return Money::fromDouble(amount).value();
}

// A negative quantity makes the line a return. The total stays 0 unless given, and a return with a
// total of 0 is valued at quantity times price instead.
InvoiceItemModel line(double qty, double price, double total = 0)
{
    InvoiceItemModel l;
    l.quantity = qty;
    l.unitPrice = rupees(price);
    l.totalPrice = rupees(total);
    return l;
}

// Even an empty list is stored as lines that were read, which is not the same as a bill whose
// items are unset. Tax, received and change keep their defaults until a test sets them.
InvoiceModel billWith(QList<InvoiceItemModel> lines, double total, double discount = 0, double paid = 0)
{
    InvoiceModel b;
    b.items = std::move(lines);
    b.totalAmount = rupees(total);
    b.discount = rupees(discount);
    b.paidAmount = rupees(paid);
    return b;
}

TEST(InvoiceModelRead, ReadsRowsWithTheirDefaults)
{
    // The lines arrive as b, a, c with sort orders 2, 0.9 and 1; cut to whole numbers these are 2,
    // 0 and 1, so the bill lists a, c, b. The nulls, the bad date and the absent keys lead to the
    // defaults checked below.
    const auto bill = InvoiceModel::fromJson(row(R"({"id": 7, "invoice_number": 1042, "total_amount": 500,
        "status": null, "invoice_mode": null, "received_amount": 600, "due_date": "not a date",
        "invoice_items": [{"id": "b", "quantity": 1, "sort_order": 2, "products": {"name": "Sugar"}},
                          {"id": "a", "quantity": 2, "sort_order": 0.9, "product_name": "Rice"},
                          {"id": "c", "sort_order": 1}]})"));
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->id, "7");
    EXPECT_EQ(bill->invoiceNumber, "1042") << "any value is taken in its text form";
    EXPECT_EQ(bill->status, InvoiceStatus::paid);
    EXPECT_EQ(bill->invoiceMode, InvoiceMode::normal);
    EXPECT_EQ(bill->paymentMethod, PaymentMethod::cash);
    EXPECT_EQ(bill->priceTier, PriceTier::retail);
    EXPECT_EQ(bill->totalAmount, rupees(500));
    EXPECT_EQ(bill->receivedAmount, rupees(600));
    EXPECT_FALSE(bill->changeAmount);
    EXPECT_FALSE(bill->dueDate) << "a date that does not parse reads as none";
    // This test installs no clock of its own, so the time is compared with the system's, with five
    // seconds of slack in either direction for a slow run.
    EXPECT_LE(qAbs(bill->createdAt.secsTo(QDateTime::currentDateTime())), 5) << "no created_at reads as now";
    ASSERT_TRUE(bill->items);
    ASSERT_EQ(bill->items->size(), 3);
    EXPECT_EQ((*bill->items)[0].id, "a") << "a real sort order is cut to its whole part";
    EXPECT_EQ((*bill->items)[1].id, "c");
    EXPECT_EQ((*bill->items)[2].id, "b");
    EXPECT_EQ((*bill->items)[2].productName, "Sugar") << "the joined product names a line without a name";
    // Line c has no quantity key and counts as one unit.
    EXPECT_EQ((*bill->items)[1].quantity, 1);

    // The ids run 2, 1, so a sort that fell back to the id would swap them and be noticed.
    const auto unordered = InvoiceModel::fromJson(row(R"({"invoice_items": [{"id": "2"}, {"id": "1"}]})"));
    ASSERT_TRUE(unordered);
    EXPECT_EQ((*unordered->items)[0].id, "2") << "lines without sort orders keep the order read";
    EXPECT_FALSE(InvoiceModel::fromJson(row(R"({"id": "x"})"))->items) << "no joined lines: none, not empty";
}

TEST(InvoiceModelRead, ABillWithoutATimeIsStampedByTheAppsClock)
{
    test::FakeClock clock(QDateTime(QDate(2025, 6, 1), QTime(9, 30), Qt::UTC));
    Clock::setInstance(&clock);
    // A created_at that does not parse is treated like a missing one.
    const auto bill = InvoiceModel::fromJson(row(R"({"id": "x", "created_at": "yesterday"})"));
    // Taken out before the first ASSERT, which returns from the test when it fails. Otherwise the
    // shared pointer would still lead to the clock on this test's stack after it is gone, and a
    // later test could read a destroyed object.
    Clock::setInstance(nullptr);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->createdAt, clock.now().toLocalTime());
}

TEST(InvoiceModelRead, AValueOfTheWrongKindFailsTheRead)
{
    // Each row has one value of a wrong kind or size. Money as text, a number as a name and an
    // object in place of the lines are refused, not converted, and one bad line fails its whole
    // bill. 1e17 and -1e300 are numbers, but too large in size for an amount. A bare 1 fails as a
    // mode, although the same 1 is accepted as a status, as the last test shows.
    const char* rows[] = {R"({"total_amount": "500"})", R"({"party_name": 12})", R"({"invoice_items": {}})",
                          R"({"invoice_items": [{"quantity": "2"}]})", R"({"id": [1]})",
                          R"({"status": {"code": 1}})", R"({"invoice_mode": 1})",
                          R"({"paid_amount": 1e17})", R"({"invoice_items": [{"unit_price": -1e300}]})"};
    for (const char* json : rows) {
        SCOPED_TRACE(json);
        QString error;
        EXPECT_FALSE(InvoiceModel::fromJson(row(json), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(InvoiceModelWrite, RoundTripsThroughItsRow)
{
    InvoiceModel bill;
    bill.id = "b1";
    bill.businessId = "shop";
    bill.invoiceNumber = "INV-1";
    bill.totalAmount = rupees(900.1);
    // Set to zero while receivedAmount stays unset: the row must keep the two apart, as 0.0 and as
    // null.
    bill.changeAmount = Money{};
    bill.status = InvoiceStatus::partial;
    bill.paymentMethod = PaymentMethod::bankTransfer;
    bill.priceTier = PriceTier::wholesale;
    bill.invoiceMode = InvoiceMode::fbr;
    bill.partyName = QStringLiteral("احمد");
    bill.fbrStatus = QStringLiteral("accepted");
    bill.fbrReportedBy = QStringLiteral("Front Counter");
    bill.dueDate = QDateTime(QDate(2026, 1, 31), QTime(10, 0));
    bill.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 30, 15));
    const QJsonObject json = bill.toJson();
    // Pins the number of keys written, so a field added to or dropped from the row needs a
    // matching change here.
    EXPECT_EQ(json.size(), 33);
    EXPECT_EQ(json.value("fbr_reported_by"), QJsonValue("Front Counter"));
    // isNull is false for a missing key, so this also shows that an unset value is still written,
    // as null.
    EXPECT_TRUE(json.value("fbr_reported_by_device").isNull());
    EXPECT_TRUE(json.value("received_amount").isNull());
    EXPECT_EQ(json.value("total_amount"), QJsonValue(900.1)) << "amounts are stored as the REAL they were";
    EXPECT_EQ(json.value("change_amount"), QJsonValue(0.0));
    EXPECT_EQ(json.value("status"), QJsonValue("partial"));
    EXPECT_EQ(json.value("payment_method"), QJsonValue("Bank Transfer"));
    EXPECT_EQ(json.value("price_tier"), QJsonValue("wholesale"));
    EXPECT_EQ(json.value("invoice_mode"), QJsonValue("fbr"));
    // The lines are not part of the bill's own row. The bill above therefore leaves items unset,
    // or the comparison that follows would fail.
    EXPECT_FALSE(json.contains("invoice_items"));
    EXPECT_EQ(InvoiceModel::fromJson(json), bill);

    // A returned line keeps its signs through the row: -2 at 50.25 is stored as -100.5.
    InvoiceItemModel item = line(-2, 50.25, -100.5);
    item.id = "l1";
    item.productId = "p";
    item.taxAmount = rupees(0.07);
    EXPECT_EQ(item.toJson().size(), 14);
    EXPECT_EQ(item.toJson().value("total_price"), QJsonValue(-100.5));
    EXPECT_EQ(InvoiceItemModel::fromJson(item.toJson()), item);
}

// Each row gives a bill and the three figures it must show: the subtotal before returns, the value
// returned as a positive amount, and the net.
TEST(InvoiceModelTotals, DeriveTheBillsFigures)
{
    struct Row {
        const char* name;
        InvoiceModel bill;
        double subtotal, returned, net;
    };
    // Without lines the subtotal is worked back from the total: 1100 less the 150 tax plus the 50
    // discount is 1000.
    InvoiceModel noLines = billWith({}, 1100);
    noLines.taxAmount = rupees(150);
    noLines.discount = rupees(50);
    const Row rows[] = {
        {"no lines: the subtotal comes from the stored amounts", noLines, 1000, 0, 1100},
        {"only returned lines: no sold line, the stored total stands", billWith({line(-1, 100)}, 300), 300, 100, 300},
        {"lines of quantity 0 count nowhere", billWith({line(0, 999), line(2, 50)}, 100), 100, 0, 100},
        {"a returned line without a total is valued at quantity times price", billWith({line(3, 100), line(-2, 50)}, 200), 300, 100, 200},
        {"a returned line's own total wins", billWith({line(3, 100), line(-2, 50, -90)}, 210), 300, 90, 210},
        {"a total saved without its discount shows what was paid", billWith({line(10, 100)}, 1000, 100, 900), 1000, 0, 900},
        {"paid in full at the stored total: the stored total", billWith({line(10, 100)}, 1000, 100, 1000), 1000, 0, 1000},
        {"no stored total: computed", billWith({line(10, 100)}, 0, 100), 1000, 0, 900},
        {"an edited bill with returns keeps its stored total", billWith({line(10, 100), line(-1, 100)}, 850, 100, 900), 1000, 100, 850},
        {"paid a paisa short of the computed total: the stored total stands", billWith({line(10, 100)}, 1000, 100, 899.99), 1000, 0, 1000},
        {"a stored total a paisa off the lines is no bare total", billWith({line(10, 100)}, 1000.01, 100, 900), 1000, 0, 1000.01},
        {"sums of tenths are exact", billWith({line(1, 0.1), line(1, 0.2)}, 0), 0.3, 0, 0.3},
        {"a line's value is rounded to the paisa", billWith({line(1.5, 3.33), line(-0.5, 0.01)}, 0), 5, 0.01, 4.99},
    };
    // All three figures are compared for every row, because the net can be right while the
    // subtotal or the returned value is wrong.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.bill.computedSubtotal(), rupees(r.subtotal));
        EXPECT_EQ(r.bill.computedReturnedTotal(), rupees(r.returned));
        EXPECT_EQ(r.bill.effectiveNetTotal(), rupees(r.net));
    }
    // Units and items count sold lines only: 2.5 + 1 gives 3.5 units on two lines, with the zero
    // line and the returned one left out.
    const InvoiceModel mixed = billWith({line(2.5, 10), line(0, 1), line(-1, 10), line(1, 4)}, 25);
    EXPECT_DOUBLE_EQ(mixed.totalUnitsQty(), 3.5);
    EXPECT_EQ(mixed.totalItemsCount(), 2);
}

// The steps change one bill in turn, so each expectation depends on the fields that earlier steps
// left behind; moving a step changes what the later ones test.
TEST(InvoiceModelTotals, ReceivedAndChange)
{
    InvoiceModel bill = billWith({line(1, 500)}, 500);
    bill.status = InvoiceModel::fromJson(row(R"({"status": "PAID"})"))->status;
    EXPECT_EQ(bill.effectiveReceivedAmount(), rupees(500)) << "a paid bill without amounts received its net";
    EXPECT_EQ(bill.effectiveChangeAmount(), Money{});
    bill.status = InvoiceStatus::unpaid;
    // With nothing received or paid, the status alone decides: unpaid gives 0 where paid gave the
    // net of 500.
    EXPECT_EQ(bill.effectiveReceivedAmount(), Money{});
    bill.receivedAmount = rupees(1000);
    // While no change is stored, it is what was received less the net: 1000 - 500.
    EXPECT_EQ(bill.effectiveChangeAmount(), rupees(500));
    bill.changeAmount = Money{};
    EXPECT_EQ(bill.effectiveChangeAmount(), Money{}) << "a stored change of 0 stays 0";
    // A received amount of 0 does not win over the paid one, unlike the stored change of 0 above,
    // so the paid 300 is reported.
    bill.receivedAmount = Money{};
    bill.paidAmount = rupees(300);
    EXPECT_EQ(bill.effectiveReceivedAmount(), rupees(300));
    bill.paidAmount = Money{};
    bill.receivedAmount = rupees(500.3);
    // The stored 0 must be cleared first, as it would otherwise be returned in place of 500.3 -
    // 500.
    bill.changeAmount.reset();
    EXPECT_EQ(bill.effectiveChangeAmount(), rupees(0.3)) << "change is exact where 500.3 - 500 in doubles is not";
}

TEST(InvoiceKinds, StoredTextsReadAndWriteBack)
{
    // One text goes into all four fields at once, so a row states how each set reads the same
    // word. Most words belong to one set and fall to the default in the others, while partial is
    // known both as a status and as a method.
    struct Row {
        const char* stored;
        InvoiceStatus status;
        PaymentMethod method;
        PriceTier tier;
        InvoiceMode mode;
    };
    // Known texts in their own spelling come back exactly; other letter cases read as the same
    // value and are written in the known spelling; unknown texts read as each set's default.
    const Row rows[] = {
        {"paid", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"unpaid", InvoiceStatus::unpaid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"partial", InvoiceStatus::partial, PaymentMethod::partial, PriceTier::retail, InvoiceMode::normal},
        {"returned", InvoiceStatus::returned, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        // Still owed: it once read as paid.
        {"overdue", InvoiceStatus::unpaid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"cash", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"Cash", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"Bank", InvoiceStatus::paid, PaymentMethod::bank, PriceTier::retail, InvoiceMode::normal},
        {"Bank Transfer", InvoiceStatus::paid, PaymentMethod::bankTransfer, PriceTier::retail, InvoiceMode::normal},
        {" bank transfer ", InvoiceStatus::paid, PaymentMethod::bankTransfer, PriceTier::retail, InvoiceMode::normal},
        {"Online", InvoiceStatus::paid, PaymentMethod::online, PriceTier::retail, InvoiceMode::normal},
        {"Online Payment", InvoiceStatus::paid, PaymentMethod::onlinePayment, PriceTier::retail, InvoiceMode::normal},
        {"JazzCash", InvoiceStatus::paid, PaymentMethod::jazzCash, PriceTier::retail, InvoiceMode::normal},
        {"EasyPaisa", InvoiceStatus::paid, PaymentMethod::easyPaisa, PriceTier::retail, InvoiceMode::normal},
        {"Card", InvoiceStatus::paid, PaymentMethod::card, PriceTier::retail, InvoiceMode::normal},
        {"Cheque", InvoiceStatus::paid, PaymentMethod::cheque, PriceTier::retail, InvoiceMode::normal},
        {"Credit", InvoiceStatus::paid, PaymentMethod::credit, PriceTier::retail, InvoiceMode::normal},
        {"wholesale", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::wholesale, InvoiceMode::normal},
        {"retail", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"normal", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"fbr", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::fbr},
        {"FBR", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::fbr},
        {"draft", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
        {"", InvoiceStatus::paid, PaymentMethod::cash, PriceTier::retail, InvoiceMode::normal},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        const QString stored = QString::fromUtf8(r.stored);
        const auto bill = InvoiceModel::fromJson(QJsonObject{{"status", stored}, {"payment_method", stored},
                                                             {"price_tier", stored}, {"invoice_mode", stored}});
        ASSERT_TRUE(bill);
        EXPECT_EQ(bill->status, r.status);
        EXPECT_EQ(bill->paymentMethod, r.method);
        EXPECT_EQ(bill->priceTier, r.tier);
        EXPECT_EQ(bill->invoiceMode, r.mode);
        const QJsonObject back = bill->toJson();
        // The status is written from its enum, so the word that was read is not kept: overdue
        // comes back as unpaid.
        EXPECT_EQ(back.value("status").toString(), toText(r.status));
        // A method this build does not know is written back as it was stored, not as cash.
        const bool knownMethod = stored.trimmed().compare(toText(r.method), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(back.value("payment_method").toString(), knownMethod || stored.isEmpty() ? toText(r.method) : stored);
        EXPECT_EQ(back.value("price_tier").toString(), toText(r.tier));
        EXPECT_EQ(back.value("invoice_mode").toString(), toText(r.mode));
    }
    // The enum and the text part ways here: code that goes by the enum sees cash, while the text
    // shown and saved stays as it was read.
    const auto wallet = InvoiceModel::fromJson(QJsonObject{{"payment_method", "Mobile Wallet"}});
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->paymentMethod, PaymentMethod::cash) << "its figures count as cash";
    EXPECT_EQ(wallet->paymentMethodText(), "Mobile Wallet");
    EXPECT_EQ(wallet->toJson().value("payment_method").toString(), "Mobile Wallet") << "an edit keeps the stored method";
    // Every known value is written as spelled before the sets became enums, and reads back as itself.
    const std::pair<PaymentMethod, const char*> methods[] = {
        {PaymentMethod::cash, "cash"}, {PaymentMethod::bank, "Bank"}, {PaymentMethod::bankTransfer, "Bank Transfer"},
        {PaymentMethod::online, "Online"}, {PaymentMethod::onlinePayment, "Online Payment"},
        {PaymentMethod::jazzCash, "JazzCash"}, {PaymentMethod::easyPaisa, "EasyPaisa"}, {PaymentMethod::card, "Card"},
        {PaymentMethod::cheque, "Cheque"}, {PaymentMethod::credit, "Credit"}, {PaymentMethod::partial, "Partial"}};
    // The spelling is compared as well as the way back, since a round trip alone would still pass
    // if a value were written in a spelling that saved rows do not have.
    for (const auto& [method, text] : methods) {
        SCOPED_TRACE(text);
        EXPECT_EQ(toText(method), QString::fromUtf8(text));
        EXPECT_EQ(paymentMethodFromText(toText(method)), method);
    }
    for (auto status : {InvoiceStatus::paid, InvoiceStatus::unpaid, InvoiceStatus::partial, InvoiceStatus::returned})
        EXPECT_EQ(invoiceStatusFromText(toText(status)), status);
    EXPECT_EQ(toText(PriceTier::wholesale), "wholesale");
    EXPECT_EQ(toText(InvoiceMode::fbr), "fbr");
    // The number 1 becomes the text 1, which matches no status, so the default applies.
    EXPECT_EQ(InvoiceModel::fromJson(row(R"({"status": 1})"))->status, InvoiceStatus::paid) << "a number is read as its text";
}

} // namespace
} // namespace tv
