// Bills the authority has not answered, on the shop's real books: the queue posts the stored
// bills that wait, oldest first, under their own reference, so a lost answer is checked by the
// re-post and never makes a second invoice; the answer lands on the stored bill.
#include "features/tax_authority/services/fbr_payment_stamp.h"
#include "features/tax_authority/services/fbr_submission_queue.h"

#include "features/pos/state/invoice_notifier.h"
#include "support/fbr_stand_in.h"
#include "support/shop_books.h"

#include "core/offline/connectivity_service.h"
#include "core/services/business_service.h"
#include "core/utils/text_values.h"

namespace tv {
namespace {

using test::FbrStandIn;

class FbrSubmissionQueueTest : public test::ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
        ASSERT_TRUE(authority.start());
        wire();
        // Nothing waits yet; from here on the queue follows the stored bills.
        test::run(queue().drainNow());
    }
    // The seams of this context: the stand-in's addresses, the profile, the audit rows.
    void wire()
    {
        FbrApiService& api = FbrApiService::instance();
        api.setEndpoints({authority.sandboxUrl(), authority.liveUrl(), QUrl(QStringLiteral("https://verify.example/check"))});
        api.setAuditSink([this](FbrAuditLogModel entry) -> QCoro::Task<> {
            audits.append(entry);
            co_return;
        });
        api.setLimits(std::chrono::milliseconds(600), std::chrono::milliseconds(600));
        queue().setSettingsSource([this] { return std::optional<FbrSettingsModel>(settings); });
        settings = FbrSettingsModel::defaultForBusiness(business);
        settings.isEnabled = true;
        settings.environment = QStringLiteral("production");
        settings.ntn = QStringLiteral("7249182-4");
        settings.posId = QStringLiteral("100482");
        settings.authToken = QStringLiteral("rez-token");
    }
    FbrSubmissionQueue& queue() { return FbrSubmissionQueue::instance(); }

    void goOffline()
    {
        test::fakeConnectivity().online = false;
        test::run(ConnectivityService::instance().initialize());
        ASSERT_FALSE(ConnectivityService::instance().isOnline());
    }
    void comeOnline()
    {
        test::fakeConnectivity().set(true);
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    }

    // The payment screen's bill map of two Chai at 50.
    QVariantMap billMap(const QString& number)
    {
        QVariantList items{QVariant::fromValue(TransactionItem{chai, QStringLiteral("Chai"), 2, test::rs(50)})};
        return {{"billNo", number},        {"date", QDateTime::currentDateTime()}, {"items", items},
                {"total", 100.0},          {"discount", 0.0},                     {"tax", 0.0},
                {"paymentMethod", "Cash"}, {"customerId", QVariant()}};
    }
    // The bill preview's save of a stamped bill, under the id the payment screen gave it.
    QString store(const QVariantMap& bill)
    {
        NewSale s;
        s.draftId = bill.value("invoiceId").toString();
        s.billNumber = bill.value("billNo").toString();
        SaleLine line;
        line.productId = chai;
        line.productName = QStringLiteral("Chai");
        line.quantity = 2;
        line.unitPrice = test::rs(50);
        s.items = {line};
        s.subtotal = s.totalAmount = s.paidAmount = test::rs(100);
        s.invoiceMode = bill.value("invoiceMode").toString();
        const auto text = [&bill](const char* key) {
            const QVariant v = bill.value(QLatin1String(key));
            return v.isNull() ? std::optional<QString>() : std::optional<QString>(v.toString());
        };
        s.fbrStatus = text("fbrStatus");
        s.fbrInvoiceNumber = text("fbrInvoiceNumber");
        s.fbrQrCode = text("fbrQrCode");
        s.fbrPosId = text("fbrPosId");
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
    }
    // A bill stored as waiting, as a counter that was offline at the sale left it.
    QString storeWaiting(const QString& number)
    {
        QVariantMap bill = billMap(number);
        bill.insert("invoiceId", newUuid());
        bill.insert("invoiceMode", "fbr");
        bill.insert("fbrStatus", "pending_upload");
        bill.insert("fbrPosId", "100482");
        return store(bill);
    }
    QVariantMap row(const QString& id)
    {
        const QList<QVariantMap> rows = db().query("SELECT * FROM invoices WHERE id = ?", {id});
        return rows.value(0);
    }
    QString statusOf(const QString& id) { return row(id).value("fbr_status").toString(); }

    FbrStandIn authority;
    FbrSettingsModel settings;
    QList<FbrAuditLogModel> audits;
};

TEST_F(FbrSubmissionQueueTest, LostAnswerIsCheckedByTheRepostAndMakesOneInvoice)
{
    authority.behaviour = FbrStandIn::drop();
    const FbrPaymentStamp stamp = test::run(stampFbrBill(billMap("INV-1"), settings));
    authority.behaviour = FbrStandIn::accept();
    EXPECT_EQ(stamp.bill.value("fbrStatus"), "pending_upload");
    EXPECT_TRUE(stamp.bill.value("fbrInvoiceNumber").isNull());
    EXPECT_TRUE(stamp.bill.value("fbrQrCode").isNull());
    EXPECT_EQ(stamp.notice, "FBR: pending upload — the bill will be sent when online.");
    ASSERT_EQ(authority.invoices.size(), 1) << "the authority made the invoice; its answer was lost";

    const QString id = store(stamp.bill);
    ASSERT_EQ(id, stamp.bill.value("invoiceId").toString()) << "the bill is stored under the id it was posted with";
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "accepted"; })) << statusOf(id).toStdString();

    const qsizetype posted = authority.requests.size();
    EXPECT_GE(posted, 2);
    for (const FbrStandIn::Request& r : authority.requests)
        EXPECT_EQ(r.usin(), "USIN-" + id);
    EXPECT_EQ(authority.invoices.size(), 1) << "the re-post made no second invoice";
    const QVariantMap stored = row(id);
    EXPECT_EQ(stored.value("fbr_invoice_number").toString(), authority.invoices.value("USIN-" + id));
    EXPECT_TRUE(stored.value("fbr_qr_code").toString().contains("irn=" + authority.invoices.value("USIN-" + id)));
    EXPECT_EQ(count("SELECT count(*) FROM _sync_queue WHERE table_name = 'invoices' AND record_id = ?", {id}) > 0, true)
        << "the answer reaches the other counters by sync";
    EXPECT_EQ(queue().pendingCount(), 0);

    // Another start of the app finds the bill accepted, with its number, and posts nothing.
    const QString number = stored.value("fbr_invoice_number").toString();
    restartApp();
    ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
    wire();
    test::run(queue().drainNow());
    EXPECT_EQ(authority.requests.size(), posted);
    EXPECT_EQ(row(id).value("fbr_invoice_number").toString(), number);
}

TEST_F(FbrSubmissionQueueTest, OfflineBillsGoOutInOrderOnceOnline)
{
    goOffline();
    const QString first = storeWaiting("INV-A");
    const QString second = storeWaiting("INV-B");
    const QString third = storeWaiting("INV-C");
    test::run(queue().drainNow());
    test::settle();
    EXPECT_TRUE(authority.requests.isEmpty());
    EXPECT_EQ(queue().pendingCount(), 3);

    comeOnline();
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(third) == "accepted" && statusOf(first) == "accepted" && statusOf(second) == "accepted"; }));
    EXPECT_EQ(authority.invoiceOrder, (QStringList{"USIN-" + first, "USIN-" + second, "USIN-" + third}));
    EXPECT_EQ(authority.requests.size(), 3);
    EXPECT_EQ(queue().pendingCount(), 0);
}

TEST_F(FbrSubmissionQueueTest, ABillNotStoredIsNotPosted)
{
    authority.next = {FbrStandIn::silent()};
    const FbrPaymentStamp stamp = test::run(stampFbrBill(billMap("INV-1"), settings));
    ASSERT_EQ(stamp.bill.value("fbrStatus"), "pending_upload");
    test::run(queue().drainNow());
    test::settle();
    EXPECT_EQ(authority.requests.size(), 1) << "only the payment screen's own post";
    EXPECT_EQ(queue().pendingCount(), 0);
}

TEST_F(FbrSubmissionQueueTest, UnansweredBillWaitsThenGoesAtOnceWhenBackOnline)
{
    authority.behaviour = FbrStandIn::silent();
    const QString id = storeWaiting("INV-1");
    ASSERT_TRUE(test::waitUntil([&] { return authority.requests.size() == 1 && audits.size() == 1; }));
    EXPECT_EQ(statusOf(id), "pending_upload");

    authority.behaviour = FbrStandIn::accept();
    test::run(queue().drainNow());
    EXPECT_EQ(authority.requests.size(), 1) << "the back-off holds the bill";

    goOffline();
    comeOnline();
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "accepted"; }));
    EXPECT_EQ(authority.requests.size(), 2);
    EXPECT_EQ(authority.invoices.size(), 1);
}

TEST_F(FbrSubmissionQueueTest, RefusedBillIsMarkedWithNoNumber)
{
    authority.next = {FbrStandIn::refuse(401, R"({"Message":"Authorization has been denied for this request."})")};
    const QString id = storeWaiting("INV-1");
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "rejected"; }));
    EXPECT_TRUE(row(id).value("fbr_invoice_number").isNull());
    EXPECT_TRUE(row(id).value("fbr_qr_code").isNull());
    test::run(queue().drainNow());
    EXPECT_EQ(authority.requests.size(), 1) << "a definite refusal is not posted again";
}

TEST_F(FbrSubmissionQueueTest, WithoutAPosIdTheBillsWait)
{
    settings.posId = QStringLiteral("POS-A");
    const QString id = storeWaiting("INV-1");
    test::run(queue().drainNow());
    test::settle();
    EXPECT_TRUE(authority.requests.isEmpty());
    EXPECT_EQ(statusOf(id), "pending_upload") << "the authority never saw it: it is not refused";
    EXPECT_EQ(queue().pendingCount(), 1);
}

TEST_F(FbrSubmissionQueueTest, AnAcceptedBillKeepsItsNumber)
{
    const QString id = storeWaiting("INV-1");
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "accepted"; }));
    const QString number = row(id).value("fbr_invoice_number").toString();
    // A late answer of another counter's post cannot take it back.
    EXPECT_TRUE(test::run(invoicesProvider().recordFbrOutcome(id, "rejected", std::nullopt, std::nullopt)));
    EXPECT_EQ(statusOf(id), "accepted");
    EXPECT_EQ(row(id).value("fbr_invoice_number").toString(), number);
    // An acceptance without a number is no acceptance.
    settings.posId = QStringLiteral("none"); // holds the queue off this one
    const QString other = storeWaiting("INV-2");
    EXPECT_FALSE(test::run(invoicesProvider().recordFbrOutcome(other, "accepted", std::nullopt, std::nullopt)));
    EXPECT_FALSE(test::run(invoicesProvider().recordFbrOutcome(newUuid(), "accepted", QString("X"), QString("Y")))) << "no such bill";
}

TEST_F(FbrSubmissionQueueTest, StampGivesTheBillItsIdAndOnlyTheAuthoritysNumber)
{
    struct Case {
        const char* name;
        std::optional<FbrStandIn::Behaviour> answer;
        QString posId;
        QString status;
        bool numbered;
        bool errorNotice;
    };
    const Case cases[] = {
        {"accepted", FbrStandIn::accept(), "100482", "accepted", true, false},
        {"refused", FbrStandIn::refuse(401, R"({"Message":"denied"})"), "100482", "rejected", false, true},
        {"no answer", FbrStandIn::silent(), "100482", "pending_upload", false, false},
        {"no POS id", std::nullopt, "", "rejected", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = authority.requests.size();
        if (c.answer)
            authority.next = {*c.answer};
        FbrSettingsModel s = settings;
        s.posId = c.posId;
        const FbrPaymentStamp stamp = test::run(stampFbrBill(billMap("INV-S"), s));
        const QVariantMap& b = stamp.bill;
        EXPECT_TRUE(BusinessService::isValidUuid(b.value("invoiceId").toString()));
        EXPECT_EQ(b.value("invoiceMode"), "fbr");
        EXPECT_EQ(b.value("fbrStatus"), c.status);
        EXPECT_EQ(b.value("fbrPosId"), c.posId);
        EXPECT_EQ(!b.value("fbrInvoiceNumber").isNull(), c.numbered);
        EXPECT_EQ(!b.value("fbrQrCode").isNull(), c.numbered);
        EXPECT_EQ(stamp.noticeIsError, c.errorNotice);
        EXPECT_EQ(stamp.notice.isEmpty(), c.status == "accepted");
        EXPECT_EQ(authority.requests.size() - before, c.answer ? 1 : 0);
        if (c.numbered) {
            EXPECT_EQ(b.value("fbrInvoiceNumber").toString(), authority.invoices.value("USIN-" + b.value("invoiceId").toString()));
        }
    }

    // A second tap on a bill that already has its id posts the same invoice.
    const qsizetype made = authority.invoices.size();
    QVariantMap again = billMap("INV-T");
    again.insert("invoiceId", newUuid());
    const FbrPaymentStamp one = test::run(stampFbrBill(again, settings));
    const FbrPaymentStamp two = test::run(stampFbrBill(again, settings));
    EXPECT_EQ(one.bill.value("invoiceId"), again.value("invoiceId"));
    EXPECT_EQ(one.bill.value("fbrInvoiceNumber"), two.bill.value("fbrInvoiceNumber"));
    EXPECT_EQ(authority.invoices.size(), made + 1) << "one invoice per bill";
}

} // namespace
} // namespace tv
