// The open shift of a counter as the backend gets it after a day of sales paid in different ways:
// only cash reaches the drawer's expected cash; bank transfers, online payments and cheques are
// online sales.
#include "core/offline/sync_engine.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/products/state/product_notifier.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class ShiftDrawerCashTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("shift-cash", "Chai Corner");
        SyncEngine::instance().initialize();
        product = stockedProduct("Chai", 20, test::rs(100));
        ASSERT_FALSE(product.isEmpty());
    }
    // A walk-in sale of Chai at 100, paid in full by the method.
    void sell(const char* method, double quantity)
    {
        NewSale s;
        SaleLine l;
        l.productId = product;
        l.productName = "Chai";
        l.quantity = quantity;
        l.unitPrice = test::rs(100);
        s.items << l;
        s.subtotal = s.totalAmount = s.paidAmount = l.lineTotal();
        s.paymentMethod = QString::fromLatin1(method);
        ASSERT_TRUE(test::run(invoicesProvider().createInvoice(s))) << method;
    }
    QString serverShift(const QString& id, const char* column) const
    {
        return harness->sql(QStringLiteral("SELECT %1::numeric(14,2) FROM pos_shifts WHERE id = '%2'").arg(QLatin1String(column), id));
    }

    QString product;
};

TEST_F(ShiftDrawerCashTest, OnlyCashCountsTowardsTheDrawer)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const std::optional<PosShiftModel> opened = test::run(posShiftsProvider().openShift("Asad", "Counter 1", test::rs(1000)));
    ASSERT_TRUE(opened);
    sell("Cash", 1);
    sell("Bank Transfer", 2);
    sell("Online Payment", 1);
    sell("Cheque", 1);
    pushHere();

    const struct {
        const char* column;
        const char* amount;
    } figures[] = {{"cash_sales", "100.00"}, {"online_sales", "400.00"}, {"credit_sales", "0.00"}, {"expected_cash", "1100.00"}};
    for (const auto& f : figures)
        EXPECT_EQ(serverShift(opened->id, f.column).toStdString(), f.amount) << f.column;
    EXPECT_EQ(posShiftsProvider().activeShift()->expectedCash, test::rs(1100));
}

} // namespace
} // namespace tv
