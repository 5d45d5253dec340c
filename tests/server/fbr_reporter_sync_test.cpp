// The counter that reported a bill to FBR travels with the bill: the second counter of the shop
// pulls it with the authority's answer, and its own later edit of the bill keeps it.
#include "core/offline/sync_engine.h"
#include "features/pos/state/invoice_notifier.h"
#include "support/local_bills.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class FbrReporterSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("fbr-reporter", "Madina General Store");
        SyncEngine::instance().initialize();
        // The shop named this PC; the owner's own session carries no device credential, so the
        // name it records is the one the server keeps.
        QVariantMap session = DeviceSessionService::instance().session();
        session.insert("device_name", "Front Counter");
        DeviceSessionService::instance().setSession(session);
        product = stockedProduct("Chai", 20, test::rs(50));
        ASSERT_FALSE(product.isEmpty());
    }
    // A bill of two Chai stored on the current counter, waiting for the authority's answer.
    QString waitingBill()
    {
        NewSale s;
        SaleLine l;
        l.productId = product;
        l.productName = "Chai";
        l.quantity = 2;
        l.unitPrice = test::rs(50);
        s.items << l;
        s.subtotal = s.totalAmount = s.paidAmount = l.lineTotal();
        s.invoiceMode = "fbr";
        s.fbrStatus = "pending_upload";
        s.fbrPosId = "100482";
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
    }
    QString serverReporter(const QString& bill) const
    {
        return harness->sql("SELECT coalesce(fbr_status, '') || ' by ' || coalesce(fbr_reported_by, '-') FROM public.invoices WHERE id = '" + bill + "'");
    }
    static QString reporterHere(const QString& bill)
    {
        const std::optional<InvoiceModel> b = test::localBill(bill);
        return b ? b->fbrStatus.value_or("") + " by " + b->fbrReporterName() : QStringLiteral("(no bill)");
    }

    QString product;
};

TEST_F(FbrReporterSyncTest, TheSecondCounterPullsWhoReportedTheBillAndItsEditKeepsIt)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString bill = waitingBill();
    ASSERT_FALSE(bill.isEmpty());
    pushHere();
    EXPECT_EQ(serverReporter(bill).toStdString(), "pending_upload by -") << "a waiting bill names no one";
    ASSERT_TRUE(test::run(invoicesProvider().recordFbrOutcome(bill, "accepted", QStringLiteral("IRN-100482-77"), QStringLiteral("qr-77"))));
    pushHere();
    EXPECT_EQ(serverReporter(bill).toStdString(), "accepted by Front Counter");

    openCounterB();
    SyncEngine::instance().initialize();
    test::run(SyncEngine::instance().syncAll(true));
    test::run(invoicesProvider().loadInvoices());
    ASSERT_TRUE(test::waitUntil([&] { return test::localBill(bill).has_value(); })) << "B never had the bill";
    EXPECT_EQ(reporterHere(bill).toStdString(), "accepted by Front Counter");

    ASSERT_TRUE(test::run(invoicesProvider().updatePaymentStatus(bill, "unpaid")));
    pushHere();
    EXPECT_EQ(harness->sql("SELECT status FROM public.invoices WHERE id = '" + bill + "'").toStdString(), "unpaid");
    EXPECT_EQ(serverReporter(bill).toStdString(), "accepted by Front Counter") << "B's edit keeps who reported the bill";
}

} // namespace
} // namespace tv
