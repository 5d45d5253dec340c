// A tax-authority bill from the payment screen to the stored books: nothing reaches the authority
// until the bill preview's one save stores the bill, and the save reports it before any output,
// so the receipt carries the authority's answer and the authority never holds a bill the shop's
// books lack.
#include "features/bill_book/state/bill_save_once.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/tax_authority/services/fbr_payment_stamp.h"
#include "features/tax_authority/services/fbr_submission_queue.h"

#include "support/local_bills.h"
#include "support/counter_sale.h"
#include "support/fbr_claim_book.h"
#include "support/fbr_stand_in.h"
#include "support/shop_books.h"
#include "support/money_printer.h"

namespace tv {
namespace fbr_bill_save {

using test::FbrStandIn;

class FbrBillSaveTest : public test::ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
        // Started before its addresses are handed to the API service below.
        ASSERT_TRUE(authority.start());
        FbrApiService& api = FbrApiService::instance();
        api.setEndpoints({authority.sandboxUrl(), authority.liveUrl(), QUrl(QStringLiteral("https://verify.example/check"))});
        api.setAuditSink([](FbrAuditLogModel) -> QCoro::Task<> { co_return; });
        api.setLimits(std::chrono::milliseconds(600), std::chrono::milliseconds(600));
        settings = FbrSettingsModel::defaultForBusiness(business);
        settings.isEnabled = true;
        settings.environment = QStringLiteral("production");
        settings.ntn = QStringLiteral("7249182-4");
        settings.posId = QStringLiteral("100482");
        settings.authToken = QStringLiteral("rez-token");
        FbrSubmissionQueue& queue = FbrSubmissionQueue::instance();
        // Hands out a copy of settings as it stands at each call, so a case that clears the token
        // is seen by the next report.
        queue.setSettingsSource([this] { return std::optional<FbrSettingsModel>(settings); });
        queue.setClaims(std::make_unique<test::FbrClaimBook>(std::make_shared<test::FbrClaimLedger>()));
        // The hook that makes the save itself wait for the report; the tests read the outcome as
        // soon as saveOnce answers.
        installSavedBillReporter(reportFbrSavedBill);
    }
    void TearDown() override
    {
        // The hook is not part of the fixture, so it is emptied before the books go; a save in a
        // later test would otherwise still call it.
        installSavedBillReporter({});
        ShopBooksTest::TearDown();
    }
    // A cash sale of two Chai at 50, through the payment screen's stamp in the tax-authority mode.
    std::unique_ptr<test::PreviewOfPayment> paidInTaxMode(CartState& cart)
    {
        CartLineItem l;
        l.lineKey = chai;
        l.productId = chai;
        l.name = QStringLiteral("Chai");
        l.quantity = 2;
        l.customUnitPrice = test::rs(50);
        cart.lines.put(l);
        PaymentChoice p;
        p.tab = PaymentTab::cash;
        p.grandTotal = test::rs(100);
        p.enteredAmount = QStringLiteral("100");
        // The stamp takes the profile at this moment, so a case has to change settings before it
        // calls this helper. Two at 50 give the 100 that the choice holds as both total and
        // entered amount.
        const QVariantMap stamped = test::run(stampFbrBill(test::pushedBill(p, cart), settings)).bill;
        return std::make_unique<test::PreviewOfPayment>(context(), stamped, cart);
    }

    FbrStandIn authority;
    FbrSettingsModel settings;
};

TEST_F(FbrBillSaveTest, TheSaveStoresTheBillThenReportsItBeforeAnyOutput)
{
    CartState cart;
    auto preview = paidInTaxMode(cart);
    test::settle();
    EXPECT_TRUE(authority.requests.isEmpty()) << "a preview left without a save reports nothing";

    ASSERT_TRUE(test::run(preview->saver->saveOnce()));
    const QString id = preview->state.draftInvoiceId;
    // Asserted, not expected, because the next line indexes the first request.
    ASSERT_EQ(authority.requests.size(), 1);
    EXPECT_EQ(authority.requests[0].usin(), "USIN-" + id);
    // By the time the save answers (and a print would start) the answer is on the stored bill.
    const std::optional<InvoiceModel> bill = test::localBill(id);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->fbrStatus, "accepted");
    EXPECT_EQ(bill->fbrInvoiceNumber, authority.invoices.value("USIN-" + id));
    EXPECT_TRUE(bill->fbrQrCode && !bill->fbrQrCode->isEmpty());
    EXPECT_TRUE(preview->saver->report().notice.isEmpty());

    ASSERT_TRUE(test::run(preview->saver->saveOnce()));
    test::settle();
    EXPECT_EQ(authority.requests.size(), 1) << "reported once";
}

TEST_F(FbrBillSaveTest, ASaveTheAuthorityCannotAnswerStoresTheBillWaiting)
{
    struct Case {
        const char* name;
        // Receives both sides, since a case may spoil the counter's profile or the authority's
        // behaviour.
        std::function<void(FbrSettingsModel&, FbrStandIn&)> change;
        QString status;
        // True for a lost answer and a definite refusal; a bill that merely waits for a usable
        // token still gives a notice, but not as an error.
        bool error;
    };
    const Case cases[] = {
        {"no token on this counter", [](FbrSettingsModel& s, FbrStandIn&) { s.authToken.clear(); }, "pending_upload", false},
        {"a refused token", [](FbrSettingsModel& s, FbrStandIn&) { s.authToken = "rez-old"; }, "pending_upload", false},
        {"a lost answer", [](FbrSettingsModel&, FbrStandIn& a) { a.behaviour = FbrStandIn::silent(); }, "to_check", true},
        {"a refusal", [](FbrSettingsModel&, FbrStandIn& a) { a.behaviour = FbrStandIn::refuse(400, R"({"Message":"Invalid NTN"})"); },
         "rejected", true},
    };
    const FbrSettingsModel complete = settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = complete;
        authority.behaviour = FbrStandIn::accept();
        c.change(settings, authority);
        CartState cart;
        auto preview = paidInTaxMode(cart);
        ASSERT_TRUE(test::run(preview->saver->saveOnce())) << "the sale is stored whatever the authority says";
        const std::optional<InvoiceModel> bill = test::localBill(preview->state.draftInvoiceId);
        ASSERT_TRUE(bill);
        EXPECT_EQ(bill->fbrStatus, c.status);
        EXPECT_FALSE(bill->fbrInvoiceNumber);
        EXPECT_FALSE(preview->saver->report().notice.isEmpty()) << "the cashier is told";
        EXPECT_EQ(preview->saver->report().isError, c.error);
    }
}

} // namespace fbr_bill_save
} // namespace tv
