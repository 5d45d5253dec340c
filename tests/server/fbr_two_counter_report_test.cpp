// Two counters of one shop reporting to a loopback tax authority through the real backend: a
// counter without the token leaves the shop's waiting bills alone, a counter that holds it
// reports them, and two counters that both hold it post each bill once.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/tax_authority/services/fbr_submission_queue.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"
#include "support/fbr_stand_in.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace fbr_two_counter {

using test::FbrStandIn;

const QString kToken = QStringLiteral("rez-token");

class FbrTwoCounterReportTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        ASSERT_TRUE(authority.start());
        openShop("fbr-report", "Madina General Store");
        SyncEngine::instance().initialize();
        wireAuthority();
        product = stockedProduct("Chai", 50, test::rs(50));
        // The owner's PC holds the token: it activates production there.
        FbrSettingsNotifier& profile = loadedProfile();
        FbrSettingsModel p = *profile.current();
        p.ntn = "7249182-4";
        ASSERT_TRUE(test::run(profile.saveSettings(p)));
        ASSERT_TRUE(test::run(profile.toggleFbrModule(true)));
        ASSERT_TRUE(test::run(profile.activateProduction(kToken, "100482")));
        pushHere();

        // Counter B is another PC, without the token. The test keyring is the process's, so B's
        // want of one is its queue's view of the shop's profile.
        openCounterB();
        SyncEngine::instance().initialize();
        wireAuthority();
        pullHere();
        ASSERT_TRUE(loadedProfile().current());
        ASSERT_EQ(loadedProfile().current()->posId, "100482");
        FbrSubmissionQueue::instance().setSettingsSource([this]() -> std::optional<FbrSettingsModel> {
            std::optional<FbrSettingsModel> shop = fbrSettingsProvider().current();
            if (shop)
                shop->authToken = tokenOnB;
            return shop;
        });
    }
    // Both counters done with their bills, so no post of theirs outlives the test.
    void TearDown() override
    {
        for (AppContext* c : {counterA, counterB.get()}) {
            if (!c)
                continue;
            c->makeCurrent();
            EXPECT_TRUE(test::waitUntil([] { return !FbrSubmissionQueue::instance().isBusy(); }));
        }
        TwoCounterTest::TearDown();
    }
    void wireAuthority()
    {
        FbrApiService& api = FbrApiService::instance();
        api.setEndpoints({authority.sandboxUrl(), authority.liveUrl(), QUrl(QStringLiteral("https://verify.example/check"))});
        api.setLimits(std::chrono::seconds(5), std::chrono::seconds(5));
        FbrSubmissionQueue::instance().start();
    }
    static FbrSettingsNotifier& loadedProfile()
    {
        FbrSettingsNotifier& s = fbrSettingsProvider();
        EXPECT_TRUE(test::waitUntil([&s] { return !s.isLoading(); }));
        return s;
    }
    // A sync under way, or in its pause after, takes no other: it is waited for, so that this pull
    // reads what the server holds now.
    static void pullHere()
    {
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().status() == SyncStatus::idle; })) << "the sync under way ends";
        test::run(SyncEngine::instance().syncAll(true));
        test::run(invoicesProvider().loadInvoices());
    }
    // A tax-authority sale on the current counter, stored waiting for its answer.
    QString waitingSale()
    {
        NewSale s;
        SaleLine l;
        l.productId = product;
        l.productName = "Chai";
        l.quantity = 1;
        l.unitPrice = test::rs(50);
        s.items << l;
        s.subtotal = s.totalAmount = s.paidAmount = l.lineTotal();
        s.invoiceMode = "fbr";
        s.fbrStatus = QStringLiteral("pending_upload");
        s.fbrPosId = QStringLiteral("100482");
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        return invoicesProvider().lastSaved()->id;
    }
    static QString statusHere(const QString& bill)
    {
        return OfflineDatabase::instance().connection().scalar("SELECT fbr_status FROM invoices WHERE id = ?", {bill}).toString();
    }

    FbrStandIn authority;
    QString product;
    QString tokenOnB;
};

TEST_F(FbrTwoCounterReportTest, TheCounterWithTheTokenReportsWhatACounterWithoutItSold)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // B sells in the tax-authority mode; it has no token, so it posts nothing.
    const QString bill = waitingSale();
    test::run(FbrSubmissionQueue::instance().drainNow());
    const FbrSubmissionResult onB = test::run(FbrSubmissionQueue::instance().reportNow(bill));
    EXPECT_EQ(onB.message, "This counter holds no FBR token. The bill waits for a counter that reports to FBR.");
    EXPECT_TRUE(authority.requests.isEmpty()) << "nothing goes out with an empty token";
    EXPECT_EQ(statusHere(bill), "pending_upload") << "the bill is not spoilt";
    pushHere();

    // A hears of the bill and reports it, once.
    counterA->makeCurrent();
    pullHere();
    test::run(FbrSubmissionQueue::instance().drainNow());
    ASSERT_TRUE(test::waitUntil([] { return !FbrSubmissionQueue::instance().isBusy(); }));
    pushHere();
    EXPECT_EQ(harness->sql("SELECT fbr_status FROM invoices WHERE id = '" + bill + "'"), "accepted") << "A's answer reaches the server";
    ASSERT_EQ(authority.requests.size(), 1);
    EXPECT_EQ(authority.requests[0].headers.value("authorization"), "Bearer " + kToken.toUtf8());

    counterB->makeCurrent();
    pullHere();
    ASSERT_TRUE(test::waitUntil([&] { return statusHere(bill) == "accepted"; }));
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT fbr_invoice_number FROM invoices WHERE id = ?", {bill}).toString(),
              authority.invoices.value("USIN-" + bill));
}

TEST_F(FbrTwoCounterReportTest, TwoCountersHoldingTheTokenPostEachBillOnce)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // B sells while it has no token: the bills wait, and both counters get them.
    const QString first = waitingSale();
    const QString second = waitingSale();
    pushHere();
    // Answers come slowly, so both counters are at the bills at once.
    authority.behaviour = FbrStandIn::delay(400);
    counterA->makeCurrent();
    pullHere();
    // B is given the token.
    counterB->makeCurrent();
    tokenOnB = kToken;
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        startDetached(FbrSubmissionQueue::instance().drainNow());
    }
    ASSERT_TRUE(test::waitUntil([&] { return authority.invoices.size() == 2; }));
    // What each counter recorded reaches the other.
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        ASSERT_TRUE(test::waitUntil([] { return !FbrSubmissionQueue::instance().isBusy(); }));
        pushHere();
    }
    counterB->makeCurrent();
    pullHere();
    ASSERT_TRUE(test::waitUntil([&] { return statusHere(first) == "accepted" && statusHere(second) == "accepted"; }))
        << statusHere(first).toStdString() << " " << statusHere(second).toStdString();
    test::settle();
    EXPECT_EQ(authority.requests.size(), 2) << "each bill posted once, by one counter";
    EXPECT_EQ(authority.invoices.size(), 2);
    counterA->makeCurrent();
    for (const QString& bill : {first, second})
        EXPECT_NE(statusHere(bill), "to_check") << "a claim another counter held is not taken for a lost answer";
}

} // namespace fbr_two_counter
} // namespace tv
