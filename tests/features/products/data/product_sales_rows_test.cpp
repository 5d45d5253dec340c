// What each product sold on the bills, read from the books by one aggregate over the bill lines:
// net of returns, in the product's own units, without the bills that do not count.
#include "features/products/data/product_sales_rows.h"

#include "support/shop_bills.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

class ProductSalesRowsTest : public test::ShopBillsTest {
protected:
    QHash<QString, ProductSale> sold() { return product_sales_rows::soldOnBills(db(), business); }
};

void PrintTo(const ProductSale& s, std::ostream* out)
{
    *out << "{" << s.quantity << " for ";
    tv::PrintTo(s.amount, out);
    *out << "}";
}

TEST_F(ProductSalesRowsTest, SoldUnitsAndAmountsNetOfReturns)
{
    QString chaiBill, creditBill;
    struct Step {
        const char* what;
        std::function<void()> act;
        ProductSale chai, sugar;
    };
    const Step steps[] = {
        {"nothing sold: an opening stock is no sale", [] {}, {}, {}},
        {"five chai in cash", [&] { chaiBill = sell({line(chai, 5, 50)}); }, {5, rs(250)}, {}},
        {"two sugar on credit to Ali", [&] { creditBill = sell({line(sugar, 2, 40)}, ali); }, {5, rs(250)}, {2, rs(80)}},
        {"two chai returned: the line keeps three, the return is a line of its own", [&] { ASSERT_TRUE(giveBack(chaiBill, 0, 2)); },
         {3, rs(150)}, {2, rs(80)}},
        {"a pack of two sugar", [&] {
             SaleLine pack = line(sugar, 1, 75);
             pack.unitMultiplier = 2;
             sell({pack});
         }, {3, rs(150)}, {4, rs(155)}},
        {"the credit bill deleted", [&] { ASSERT_TRUE(deleteBill(creditBill)); }, {3, rs(150)}, {2, rs(75)}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const QHash<QString, ProductSale> now = sold();
        EXPECT_EQ(now.value(chai), s.chai);
        EXPECT_EQ(now.value(sugar), s.sugar);
    }
}

// A return bill of its own, as another counter may store it, takes its lines back; a bill marked
// wholly returned counts none.
TEST_F(ProductSalesRowsTest, ReturnBillsTakeTheirLinesBack)
{
    sell({line(chai, 4, 50)});
    for (const char* id : {"came-back", "returned"}) {
        const bool returnBill = QByteArray(id) == "came-back";
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at, returned_from_invoice_id) "
                 "VALUES (?, ?, ?, 50, ?, '2026-01-01T10:00:00', ?)",
                 {id, business, id, returnBill ? "paid" : "returned", returnBill ? QVariant("some-bill") : QVariant()});
        db().run("INSERT INTO invoice_items (id, invoice_id, product_id, quantity, unit_price, total_price) VALUES (?, ?, ?, 1, 50, 50)",
                 {QString::fromLatin1(id) + "-line", id, chai});
    }
    EXPECT_EQ(sold().value(chai), (ProductSale{3, rs(150)}));
}

} // namespace
} // namespace tv
