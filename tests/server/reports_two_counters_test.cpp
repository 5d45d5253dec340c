// Two counters of one shop through the real backend: a bill saved on the second counter reaches
// the first counter's profit and loss and sales-tax report once the first counter has pulled it,
// while both reports are on its screen.
#include "core/offline/sync_engine.h"
#include "core/providers/provider_scope.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/reports/state/period_providers.h"
#include "features/reports/state/profit_loss_providers.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class ReportsTwoCountersTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("reports", "Chai Corner");
        SyncEngine::instance().initialize();
        ProductModel p = ProductNotifier::draft();
        p.name = "Chai";
        p.sellingPrice = test::rs(115);
        p.purchasePrice = test::rs(60);
        p.stockQuantity = 50;
        ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        for (const ProductModel& listed : productsProvider().state().list())
            if (listed.name == "Chai")
                chai = listed.id;
        ASSERT_FALSE(chai.isEmpty());
        pushHere();
    }
    static void pullHere()
    {
        test::run(SyncEngine::instance().syncAll(true));
        test::run(productsProvider().loadProducts());
        test::run(invoicesProvider().loadInvoices());
    }

    QString chai;
};

TEST_F(ReportsTwoCountersTest, ABillOfTheSecondCounterReachesTheFirstCountersReports)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // A day either side of today, so a sale near midnight stays in it.
    const QDate today = QDate::currentDate();
    const ReportDateRange range{QDateTime(today.addDays(-1), QTime(0, 0)), QDateTime(today.addDays(1), QTime(23, 59, 59, 999))};

    // Counter A shows both reports: nothing sold yet.
    counterA->makeCurrent();
    ProfitLossNotifier& profit = profitLossProvider(counterA->scope(), range);
    TaxReportNotifier& tax = taxReportProvider(counterA->scope(), range);
    auto& hubBills = periodBillsSummaryProvider(counterA->scope(), ReportPeriod::yearly);
    QObject::connect(&profit, &Notifier::changed, &profit, [] {});
    QObject::connect(&tax, &Notifier::changed, &tax, [] {});
    QObject::connect(&hubBills, &Notifier::changed, &hubBills, [] {});
    ASSERT_TRUE(test::waitUntil([&] { return profit.state().loaded() && tax.state().loaded(); }));
    EXPECT_EQ(profit.state().value->revenue, Money());
    EXPECT_EQ(tax.state().value->invoiceCount, 0);

    // Counter B sells 2 Chai with Rs. 30 of tax, paid in cash.
    openCounterB();
    SyncEngine::instance().initialize();
    pullHere();
    NewSale s;
    SaleLine l;
    l.productId = chai;
    l.productName = "Chai";
    l.quantity = 2;
    l.unitPrice = test::rs(100);
    s.items << l;
    s.subtotal = l.lineTotal();
    s.taxAmount = test::rs(30);
    s.totalAmount = s.paidAmount = test::rs(230);
    ASSERT_TRUE(test::run(invoicesProvider().createInvoice(s))) << invoicesProvider().lastError().value_or("").toStdString();
    const QString bill = invoicesProvider().lastSaved()->id;
    pushHere();

    // Counter A pulls it; its reports read again by themselves. The sale's cash receipt comes with
    // it and is no second sale.
    counterA->makeCurrent();
    pullHere();
    ASSERT_TRUE(test::waitUntil([&] {
        // The bill's lines may come after the bill: their cost with them.
        return profit.state().loaded() && tax.state().loaded() && profit.state().value->revenue == test::rs(230) && profit.state().value->cogs == test::rs(120)
               && tax.state().value->invoiceCount == 1;
    })) << "revenue " << profit.state().value.value_or(ProfitLossStatement{}).revenue.paisas() << ", cost "
        << profit.state().value.value_or(ProfitLossStatement{}).cogs.paisas() << ", bills " << tax.state().value.value_or(TaxReport{}).invoiceCount;
    EXPECT_EQ(profit.state().value->netProfit, test::rs(110));
    const TaxReport t = *tax.state().value;
    EXPECT_EQ(t.totalTax, test::rs(30));
    EXPECT_EQ(t.grossSales, test::rs(230));
    EXPECT_EQ(t.preTaxSales, test::rs(200));
    const QueryOutcome<QList<TaxInvoiceEntry>> bills = test::run(readTaxInvoices(*counterA, range, 0, -1));
    ASSERT_TRUE(bills.ok());
    ASSERT_EQ(bills.value->size(), 1);
    EXPECT_EQ(bills.value->first().invoiceId, bill);
    EXPECT_EQ(bills.value->first().tax, test::rs(30));
    // The hub's sales records count it too.
    EXPECT_TRUE(test::waitUntil([&] { return hubBills.state().loaded() && hubBills.state().value->bills == 1; }));
    EXPECT_EQ(hubBills.state().value.value_or(PeriodBillsSummary{}).salesTotal, test::rs(230));
}

} // namespace
} // namespace tv
