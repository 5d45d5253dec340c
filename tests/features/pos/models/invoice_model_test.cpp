// Saved bills read from table rows, and the totals every bill view derives from them.
#include "features/pos/models/invoice_model.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

QJsonObject row(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

InvoiceItemModel line(double qty, double price, double total = 0)
{
    InvoiceItemModel l;
    l.quantity = qty;
    l.unitPrice = price;
    l.totalPrice = total;
    return l;
}

InvoiceModel billWith(QList<InvoiceItemModel> lines, double total, double discount = 0, double paid = 0)
{
    InvoiceModel b;
    b.items = std::move(lines);
    b.totalAmount = total;
    b.discount = discount;
    b.paidAmount = paid;
    return b;
}

TEST(InvoiceModelRead, ReadsRowsWithTheirDefaults)
{
    const auto bill = InvoiceModel::fromJson(row(R"({"id": 7, "invoice_number": 1042, "total_amount": 500,
        "status": null, "invoice_mode": null, "received_amount": 600, "due_date": "not a date",
        "invoice_items": [{"id": "b", "quantity": 1, "sort_order": 2, "products": {"name": "Sugar"}},
                          {"id": "a", "quantity": 2, "sort_order": 0.9, "product_name": "Rice"},
                          {"id": "c", "sort_order": 1}]})"));
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->id, "7");
    EXPECT_EQ(bill->invoiceNumber, "1042") << "any value is taken in its text form";
    EXPECT_EQ(bill->status, "paid");
    EXPECT_EQ(bill->invoiceMode, "normal");
    EXPECT_EQ(bill->paymentMethod, "cash");
    EXPECT_EQ(bill->receivedAmount, 600);
    EXPECT_FALSE(bill->changeAmount);
    EXPECT_FALSE(bill->dueDate) << "a date that does not parse reads as none";
    EXPECT_LE(qAbs(bill->createdAt.secsTo(QDateTime::currentDateTime())), 5) << "no created_at reads as now";
    ASSERT_TRUE(bill->items);
    ASSERT_EQ(bill->items->size(), 3);
    EXPECT_EQ((*bill->items)[0].id, "a") << "a real sort order is cut to its whole part";
    EXPECT_EQ((*bill->items)[1].id, "c");
    EXPECT_EQ((*bill->items)[2].id, "b");
    EXPECT_EQ((*bill->items)[2].productName, "Sugar") << "the joined product names a line without a name";
    EXPECT_EQ((*bill->items)[1].quantity, 1);

    const auto unordered = InvoiceModel::fromJson(row(R"({"invoice_items": [{"id": "2"}, {"id": "1"}]})"));
    ASSERT_TRUE(unordered);
    EXPECT_EQ((*unordered->items)[0].id, "2") << "lines without sort orders keep the order read";
    EXPECT_FALSE(InvoiceModel::fromJson(row(R"({"id": "x"})"))->items) << "no joined lines: none, not empty";
}

TEST(InvoiceModelRead, AValueOfTheWrongKindFailsTheRead)
{
    const char* rows[] = {R"({"total_amount": "500"})", R"({"party_name": 12})", R"({"invoice_items": {}})",
                          R"({"invoice_items": [{"quantity": "2"}]})", R"({"id": [1]})"};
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
    bill.totalAmount = 900;
    bill.changeAmount = 0;
    bill.partyName = QStringLiteral("احمد");
    bill.dueDate = QDateTime(QDate(2026, 1, 31), QTime(10, 0));
    bill.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 30, 15));
    const QJsonObject json = bill.toJson();
    EXPECT_EQ(json.size(), 31);
    EXPECT_TRUE(json.value("received_amount").isNull());
    EXPECT_FALSE(json.contains("invoice_items"));
    EXPECT_EQ(InvoiceModel::fromJson(json), bill);

    InvoiceItemModel item = line(-2, 50, -100);
    item.id = "l1";
    item.productId = "p";
    EXPECT_EQ(item.toJson().size(), 14);
    EXPECT_EQ(InvoiceItemModel::fromJson(item.toJson()), item);
}

TEST(InvoiceModelTotals, DeriveTheBillsFigures)
{
    struct Row {
        const char* name;
        InvoiceModel bill;
        double subtotal, returned, net;
    };
    InvoiceModel noLines = billWith({}, 1100);
    noLines.taxAmount = 150;
    noLines.discount = 50;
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
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_DOUBLE_EQ(r.bill.computedSubtotal(), r.subtotal);
        EXPECT_DOUBLE_EQ(r.bill.computedReturnedTotal(), r.returned);
        EXPECT_DOUBLE_EQ(r.bill.effectiveNetTotal(), r.net);
    }
    const InvoiceModel mixed = billWith({line(2.5, 10), line(0, 1), line(-1, 10), line(1, 4)}, 25);
    EXPECT_DOUBLE_EQ(mixed.totalUnitsQty(), 3.5);
    EXPECT_EQ(mixed.totalItemsCount(), 2);
}

TEST(InvoiceModelTotals, ReceivedAndChange)
{
    InvoiceModel bill = billWith({line(1, 500)}, 500);
    bill.status = "PAID";
    EXPECT_DOUBLE_EQ(bill.effectiveReceivedAmount(), 500) << "a paid bill without amounts received its net";
    EXPECT_DOUBLE_EQ(bill.effectiveChangeAmount(), 0);
    bill.status = "unpaid";
    EXPECT_DOUBLE_EQ(bill.effectiveReceivedAmount(), 0);
    bill.receivedAmount = 1000;
    EXPECT_DOUBLE_EQ(bill.effectiveChangeAmount(), 500);
    bill.changeAmount = 0;
    EXPECT_DOUBLE_EQ(bill.effectiveChangeAmount(), 0) << "a stored change of 0 stays 0";
    bill.receivedAmount = 0;
    bill.paidAmount = 300;
    EXPECT_DOUBLE_EQ(bill.effectiveReceivedAmount(), 300);
}

} // namespace
} // namespace tv
