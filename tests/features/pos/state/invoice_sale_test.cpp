// A sale stored whole on the counter: its bill, lines, stock, shift and sales voucher.
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

class InvoiceSaleTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return !productsProvider().state().loading && invoicesProvider().state().loaded(); }));
        ProductModel p = ProductNotifier::draft();
        p.name = "Chai";
        p.stockQuantity = 10;
        ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        chai = productsProvider().state().list().first().id;
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    NewSale sale(double quantity)
    {
        NewSale s;
        SaleLine line;
        line.productId = chai;
        line.productName = QStringLiteral("Chai");
        line.quantity = quantity;
        line.unitPrice = test::rs(50);
        s.items = {line};
        s.totalAmount = s.subtotal = s.paidAmount = line.lineTotal();
        return s;
    }
    QString chai;
};

TEST_F(InvoiceSaleTest, ASaleOfThreeFromTenLeavesSeven)
{
    ASSERT_TRUE(test::run(invoicesProvider().createInvoice(sale(3))));
    EXPECT_EQ(productsProvider().productById(chai)->stockQuantity, 7);
    EXPECT_EQ(db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {chai}).toDouble(), 7);
    const QList<InvoiceModel> bills = invoicesProvider().allInvoices();
    ASSERT_EQ(bills.size(), 1);
    ASSERT_TRUE(bills.first().items);
    EXPECT_EQ(bills.first().items->size(), 1);
    EXPECT_TRUE(bills.first().invoiceNumber.startsWith("INV-")) << bills.first().invoiceNumber.toStdString();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM invoice_items WHERE invoice_id = ?", {bills.first().id}).toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM vouchers WHERE is_pos = 1 AND voucher_number = ?",
                          {QStringLiteral("SV-") + bills.first().invoiceNumber.mid(4)})
                  .toInt(),
              1);
}

} // namespace
} // namespace tv
