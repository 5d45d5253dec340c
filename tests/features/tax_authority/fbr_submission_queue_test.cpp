// Bills the authority has not answered, on the shop's real books: a bill is posted once it is
// stored, only by a counter holding the token and the shop server's claim on it; the bills that
// wait go oldest first; a lost answer is never posted again but marked to check; the answer
// lands on the stored bill.
#include "features/tax_authority/services/fbr_payment_stamp.h"
#include "features/tax_authority/services/fbr_submission_queue.h"

#include "features/pos/state/invoice_notifier.h"
#include "support/fbr_claim_book.h"
#include "support/fbr_stand_in.h"
#include "support/shop_books.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/text_values.h"
#include "support/money_printer.h"

#include <QtNetwork/QTcpServer>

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
        // Wired before the first pass, so that pass already has the profile, the addresses and the
        // claims.
        wire();
        // Nothing waits yet; from here on the queue follows the stored bills.
        test::run(queue().drainNow());
    }
    // The seams of this context: the stand-in's addresses, the profile, the audit rows.
    void wire()
    {
        // Called again after a restart, and to undo a changed address. It also puts the full
        // profile back, so a test's own change to settings has to come after it.
        FbrApiService& api = FbrApiService::instance();
        api.setEndpoints({authority.sandboxUrl(), authority.liveUrl(), QUrl(QStringLiteral("https://verify.example/check"))});
        // The entry comes by value and so lives in the coroutine itself; the rows land in audits,
        // where tests read the last one.
        api.setAuditSink([this](FbrAuditLogModel entry) -> QCoro::Task<> {
            audits.append(entry);
            co_return;
        });
        api.setLimits(std::chrono::milliseconds(600), std::chrono::milliseconds(600));
        queue().setSettingsSource([this] { return std::optional<FbrSettingsModel>(settings); });
        // The queue owns the book, while the test keeps a share of the ledger behind it. A new
        // book after a restart therefore still knows the posts begun before, and a test can alter
        // a claim directly.
        queue().setClaims(std::make_unique<test::FbrClaimBook>(claims));
        settings = FbrSettingsModel::defaultForBusiness(business);
        settings.isEnabled = true;
        settings.environment = QStringLiteral("production");
        settings.ntn = QStringLiteral("7249182-4");
        settings.posId = QStringLiteral("100482");
        settings.authToken = QStringLiteral("rez-token");
    }
    FbrSubmissionQueue& queue() { return FbrSubmissionQueue::instance(); }
    // The count is read again on the worker after each change of the bills: waited for.
    bool countsWaiting(int bills) { return test::waitUntil([this, bills] { return queue().pendingCount() == bills; }); }

    void goOffline()
    {
        // Here the flag is changed and the service started anew; comeOnline uses set() instead,
        // and the queue answers that change with a pass of its own.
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
        // The stamp's id becomes the row's id. The authority gets USIN- plus that id, so a bill
        // stored under another one could not be matched to its answer.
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
        // A missing key and a null value both give nullopt, so an unanswered bill stores NULL and
        // not an empty text.
        const auto text = [&bill](const char* key) {
            const QVariant v = bill.value(QLatin1String(key));
            return v.isNull() ? std::optional<QString>() : std::optional<QString>(v.toString());
        };
        s.fbrStatus = text("fbrStatus");
        s.fbrInvoiceNumber = text("fbrInvoiceNumber");
        s.fbrQrCode = text("fbrQrCode");
        s.fbrPosId = text("fbrPosId");
        // EXPECT, because ASSERT cannot be used in a function that returns a value; when no bill
        // was saved, the empty id below is what the caller gets.
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
    }
    // A bill stored as waiting, as a counter that was offline at the sale left it.
    QString storeWaiting(const QString& number)
    {
        // Goes round the payment stamp and sets its fields by hand, so the bill waits whatever the
        // profile holds. Stored while online, it is picked up by the queue with no further call.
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
        // An unknown id gives an empty map, and statusOf an empty text, so a wrong id fails the
        // comparison instead of crashing.
        return rows.value(0);
    }
    QString statusOf(const QString& id) { return row(id).value("fbr_status").toString(); }

    // The bill preview's save: stored, then reported.
    QString storeAndReport(const QVariantMap& bill, FbrSubmissionResult* result = nullptr)
    {
        const QString id = store(bill);
        // reportNow is given only the id, so the bill has to be stored first.
        const FbrSubmissionResult r = test::run(queue().reportNow(id));
        if (result)
            *result = r;
        return id;
    }
    QVariantMap stamped(const QString& number, const FbrSettingsModel& with)
    {
        return test::run(stampFbrBill(billMap(number), with)).bill;
    }

    FbrStandIn authority;
    std::shared_ptr<test::FbrClaimLedger> claims = std::make_shared<test::FbrClaimLedger>();
    FbrSettingsModel settings;
    QList<FbrAuditLogModel> audits;
};

TEST_F(FbrSubmissionQueueTest, ThePaymentPostsNothingTheSaveReportsTheBill)
{
    // The stamp gives the bill an id, the mode, the POS id and a waiting status, but no number or
    // QR code: those can come only from the authority's answer.
    const FbrPaymentStamp stamp = test::run(stampFbrBill(billMap("INV-1"), settings));
    const QVariantMap& b = stamp.bill;
    EXPECT_TRUE(BusinessService::isValidUuid(b.value("invoiceId").toString()));
    EXPECT_EQ(b.value("invoiceMode"), "fbr");
    EXPECT_EQ(b.value("fbrStatus"), "pending_upload");
    EXPECT_EQ(b.value("fbrPosId"), "100482");
    EXPECT_TRUE(b.value("fbrInvoiceNumber").isNull());
    EXPECT_TRUE(b.value("fbrQrCode").isNull());
    test::settle();
    EXPECT_TRUE(authority.requests.isEmpty()) << "a bill left unsaved never reaches the authority";

    FbrSubmissionResult result;
    const QString id = storeAndReport(b, &result);
    ASSERT_EQ(id, b.value("invoiceId").toString()) << "the bill is stored under the id it is posted with";
    EXPECT_TRUE(result.accepted());
    EXPECT_EQ(statusOf(id), "accepted");
    ASSERT_EQ(authority.requests.size(), 1);
    EXPECT_EQ(authority.requests[0].usin(), "USIN-" + id);
    const QVariantMap stored = row(id);
    EXPECT_EQ(stored.value("fbr_invoice_number").toString(), authority.invoices.value("USIN-" + id));
    EXPECT_TRUE(stored.value("fbr_qr_code").toString().contains("irn=" + authority.invoices.value("USIN-" + id)));
    EXPECT_EQ(count("SELECT count(*) FROM _sync_queue WHERE table_name = 'invoices' AND record_id = ?", {id}) > 0, true)
        << "the answer reaches the other counters by sync";
    // The whole list is compared, so a second claim for the same bill would fail as well.
    EXPECT_EQ(claims->asked, QStringList{id}) << "posted under the shop server's claim";
    EXPECT_TRUE(countsWaiting(0)) << queue().pendingCount();

    // Another start of the app finds the bill accepted, with its number, and posts nothing.
    const QString number = stored.value("fbr_invoice_number").toString();
    restartApp();
    ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
    wire();
    queue().setClaims(std::make_unique<test::FbrClaimBook>(claims));
    test::run(queue().drainNow());
    EXPECT_EQ(authority.requests.size(), 1);
    EXPECT_EQ(row(id).value("fbr_invoice_number").toString(), number);
}

TEST_F(FbrSubmissionQueueTest, ALostAnswerIsMarkedToCheckAndNeverPostedTwice)
{
    authority.behaviour = FbrStandIn::drop();
    FbrSubmissionResult result;
    const QString id = storeAndReport(stamped("INV-1", settings), &result);
    // Accepting again, so that a wrongful second post would go through and raise the request
    // count.
    authority.behaviour = FbrStandIn::accept();
    EXPECT_EQ(result.status, "to_check");
    ASSERT_EQ(authority.invoices.size(), 1) << "the authority made the invoice; its answer was lost";
    EXPECT_EQ(statusOf(id), "to_check");
    EXPECT_TRUE(row(id).value("fbr_invoice_number").isNull());
    ASSERT_FALSE(audits.isEmpty());
    EXPECT_EQ(audits.last().status, "to_check");

    const qsizetype posted = authority.requests.size();
    test::run(queue().drainNow());
    // A return online overrides the back-off, so this shows that the status, not a delay, keeps
    // the bill from going out.
    goOffline();
    comeOnline();
    test::settle();
    EXPECT_EQ(authority.requests.size(), posted) << "a bill to check is not posted again";
    EXPECT_TRUE(countsWaiting(0)) << queue().pendingCount();

    // A waiting copy whose post was begun elsewhere and never settled (its counter stopped
    // mid-post) is checked, not posted.
    goOffline();
    const QString other = storeWaiting("INV-2");
    // Set while offline, before the queue can reach the bill. A begun post with no outcome means
    // that the authority may already hold the invoice, so posting again could make a second one.
    claims->claims[other].postsBegun = 1;
    comeOnline();
    test::run(queue().reportNow(other));
    EXPECT_EQ(statusOf(other), "to_check");
    EXPECT_EQ(authority.requests.size(), posted);
    EXPECT_EQ(audits.last().invoiceId, other);
    EXPECT_EQ(audits.last().status, "to_check");
}

TEST_F(FbrSubmissionQueueTest, OneCounterPostsABillAtATime)
{
    goOffline();
    // Stored first, so it is the older one: a bill held by another counter must not block those
    // behind it.
    const QString held = storeWaiting("INV-A");
    const QString free = storeWaiting("INV-B");
    claims->claims[held].heldElsewhere = true;
    comeOnline();
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(free) == "accepted"; }));
    test::settle();
    EXPECT_EQ(statusOf(held), "pending_upload") << "the counter holding the claim posts it";
    EXPECT_EQ(authority.requests.size(), 1);

    // The server out of reach: nothing is posted without its claim.
    claims->claims[held].heldElsewhere = false;
    claims->unreachable = true;
    const FbrSubmissionResult r = test::run(queue().reportNow(held));
    // No claim means no post, even with the authority in reach; the bill keeps its status, and the
    // next report goes through once the server answers.
    EXPECT_EQ(r.status, "pending_upload");
    EXPECT_EQ(authority.requests.size(), 1);
    claims->unreachable = false;
    test::run(queue().reportNow(held));
    EXPECT_EQ(statusOf(held), "accepted");
    EXPECT_EQ(authority.invoices.size(), 2);
}

TEST_F(FbrSubmissionQueueTest, OfflineBillsGoOutInOrderOnceOnline)
{
    goOffline();
    const QString first = storeWaiting("INV-A");
    const QString second = storeWaiting("INV-B");
    const QString third = storeWaiting("INV-C");
    // An explicit pass while offline must leave the bills waiting, not mark them as failed.
    test::run(queue().drainNow());
    test::settle();
    EXPECT_TRUE(authority.requests.isEmpty());
    EXPECT_TRUE(countsWaiting(3)) << queue().pendingCount();

    comeOnline();
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(third) == "accepted" && statusOf(first) == "accepted" && statusOf(second) == "accepted"; }));
    EXPECT_EQ(authority.invoiceOrder, (QStringList{"USIN-" + first, "USIN-" + second, "USIN-" + third}));
    EXPECT_EQ(authority.requests.size(), 3);
    // Counted off the window's thread once the pass has ended.
    EXPECT_TRUE(test::waitUntil([this] { return queue().pendingCount() == 0; }));
}

TEST_F(FbrSubmissionQueueTest, ACounterWithoutTheTokenLeavesTheShopsBillsWaiting)
{
    goOffline();
    const QString first = storeWaiting("INV-A");
    const QString second = storeWaiting("INV-B");
    // Cleared before coming online, since the return starts a pass at once.
    settings.authToken.clear();
    comeOnline();
    test::run(queue().drainNow());
    FbrSubmissionResult r = test::run(queue().reportNow(first));
    test::settle();
    EXPECT_TRUE(authority.requests.isEmpty()) << "nothing goes out with an empty token";
    EXPECT_EQ(r.message, "This counter holds no FBR token. The bill waits for a counter that reports to FBR.");
    EXPECT_EQ(statusOf(first), "pending_upload");
    EXPECT_EQ(statusOf(second), "pending_upload");
    EXPECT_TRUE(countsWaiting(2)) << queue().pendingCount();

    // A token the authority does not take: refused for now, never for good.
    settings.authToken = QStringLiteral("rez-revoked");
    r = test::run(queue().reportNow(first));
    EXPECT_EQ(r.status, "pending_upload");
    ASSERT_EQ(authority.requests.size(), 1);
    EXPECT_EQ(statusOf(first), "pending_upload");
    ASSERT_FALSE(audits.isEmpty());
    // The 401 is kept in the audit row although the bill stays waiting. A definite refusal such as
    // a 400 marks the bill rejected instead.
    EXPECT_EQ(audits.last().statusCode, 401);
    EXPECT_TRUE(audits.last().responsePayload.value_or(QString()).contains("Authorization has been denied")) << "the row says why";

    // The counter given the right token reports both, the refused one included.
    settings.authToken = QStringLiteral("rez-token");
    r = test::run(queue().reportNow(first));
    // The refused try leaves no hold against an explicit report; reportNow goes out again at once.
    EXPECT_TRUE(r.accepted());
    test::run(queue().reportNow(second));
    EXPECT_EQ(statusOf(first), "accepted");
    EXPECT_EQ(statusOf(second), "accepted");
    EXPECT_EQ(authority.invoices.size(), 2);
}

TEST_F(FbrSubmissionQueueTest, ABillMadeBeforeThePosIdWaitsAndIsReportedOnceItIsSet)
{
    settings.posId.clear();
    FbrSubmissionResult r;
    // Saved without a POS id: the stamp and the store both succeed, and only the post is held
    // back.
    const QString id = storeAndReport(stamped("INV-1", settings), &r);
    test::settle();
    EXPECT_TRUE(authority.requests.isEmpty());
    EXPECT_EQ(statusOf(id), "pending_upload") << "the authority never saw it: it is not refused";
    EXPECT_EQ(r.message, "POS Registration ID is missing or not a number. Set it in FBR settings.");
    EXPECT_TRUE(countsWaiting(1)) << queue().pendingCount();

    settings.posId = QStringLiteral("POS-A"); // not a number: still waits
    test::run(queue().drainNow());
    EXPECT_TRUE(authority.requests.isEmpty());

    settings.posId = QStringLiteral("100482");
    test::run(queue().drainNow());
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "accepted"; }));
    EXPECT_EQ(authority.requests.size(), 1);
}

TEST_F(FbrSubmissionQueueTest, UnansweredBillWaitsThenGoesAtOnceWhenBackOnline)
{
    // Never sent (the authority's address refuses connections): the bill waits for the next try.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. The number is read while the server listens, for it
    // is 0 after close(); once closed, a connection to it is refused, so the post fails before it
    // is sent.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1/api/Live/PostData").arg(closed.serverPort()));
    closed.close();
    FbrApiService::instance().setEndpoints({authority.sandboxUrl(), nowhere, QUrl(QStringLiteral("https://verify.example/check"))});
    const QString id = storeWaiting("INV-1");
    // No call to the queue is made: storing the bill while online starts the try, and its audit
    // row shows that it has ended.
    ASSERT_TRUE(test::waitUntil([&] { return audits.size() == 1; }));
    EXPECT_EQ(statusOf(id), "pending_upload");
    // A count back at 0 is what lets the bill be posted later; left at 1 it would be marked to
    // check, as INV-2 is in the lost-answer test.
    EXPECT_EQ(claims->claims.value(id).postsBegun, 0) << "a post that never left is handed back";

    wire();
    queue().setClaims(std::make_unique<test::FbrClaimBook>(claims));
    // The address is right again, yet a plain pass respects the wait set by the failed try; the
    // return online below overrides it.
    test::run(queue().drainNow());
    EXPECT_TRUE(authority.requests.isEmpty()) << "the back-off holds the bill";

    goOffline();
    comeOnline();
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "accepted"; }));
    EXPECT_EQ(authority.requests.size(), 1);
}

TEST_F(FbrSubmissionQueueTest, RefusedBillIsMarkedWithNoNumber)
{
    // A 400 with a message counts as the authority's own verdict on the bill, unlike a 401, which
    // speaks only about the token.
    authority.next = {FbrStandIn::refuse(400, R"({"Message":"Invalid POSID for this NTN."})")};
    const QString id = storeWaiting("INV-1");
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "rejected"; }));
    EXPECT_TRUE(row(id).value("fbr_invoice_number").isNull());
    EXPECT_TRUE(row(id).value("fbr_qr_code").isNull());
    test::run(queue().drainNow());
    EXPECT_EQ(authority.requests.size(), 1) << "a definite refusal is not posted again";
}

TEST_F(FbrSubmissionQueueTest, ASandboxAnswerIsStoredAsATestWithoutAQr)
{
    settings.environment = QStringLiteral("sandbox");
    FbrSubmissionResult r;
    const QString id = storeAndReport(stamped("INV-1", settings), &r);
    // The test service's answer has a status of its own, which keeps the bill out of the report's
    // accepted count. The number is stored but no QR code, and the bill is settled all the same:
    // it no longer waits.
    EXPECT_EQ(r.status, "sandbox_accepted");
    EXPECT_EQ(statusOf(id), "sandbox_accepted");
    EXPECT_EQ(row(id).value("fbr_invoice_number").toString(), authority.invoices.value("USIN-" + id));
    EXPECT_TRUE(row(id).value("fbr_qr_code").isNull());
    EXPECT_TRUE(countsWaiting(0)) << queue().pendingCount();
}

TEST_F(FbrSubmissionQueueTest, BillsMarkedRefusedThatTheAuthorityNeverRefusedAreReportedAfterAll)
{
    // What an older build left: bills stored refused though never sent (no POS id yet) or turned
    // away for the token, and one the authority truly refused.
    goOffline();
    const QString neverSent = storeWaiting("INV-A");
    const QString tokenRefused = storeWaiting("INV-B");
    const QString trulyRefused = storeWaiting("INV-C");
    // All three now look alike in the table; only the audit rows tell them apart. The first has
    // none, so it was never sent, the second has a 401 about the token, and the third a 400 about
    // the bill itself.
    db().run("UPDATE invoices SET fbr_status = 'rejected' WHERE id IN (?, ?, ?)", {neverSent, tokenRefused, trulyRefused});
    const auto auditRow = [this](const QString& bill, int code) {
        db().run("INSERT INTO fbr_audit_logs (id, business_id, invoice_id, action, status_code, status, created_at) "
                  "VALUES (?, ?, ?, 'invoice_submit', ?, 'rejected', '2026-12-01T10:00:00')",
                  {newUuid(), business, bill, code});
    };
    auditRow(tokenRefused, 401);
    auditRow(trulyRefused, 400);

    // This build's first start on that file.
    restartApp();
    ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
    wire();
    queue().setClaims(std::make_unique<test::FbrClaimBook>(claims));
    comeOnline();
    test::run(queue().drainNow());
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(neverSent) == "accepted" && statusOf(tokenRefused) == "accepted"; }))
        << statusOf(neverSent).toStdString() << " " << statusOf(tokenRefused).toStdString();
    EXPECT_EQ(statusOf(trulyRefused), "rejected") << "the authority's own refusal stands";
    EXPECT_EQ(authority.requests.size(), 2);
}

TEST_F(FbrSubmissionQueueTest, AnAcceptedBillKeepsItsNumber)
{
    const QString id = storeWaiting("INV-1");
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(id) == "accepted"; }));
    const QString number = row(id).value("fbr_invoice_number").toString();
    // A late answer of another counter's post cannot take it back.
    EXPECT_TRUE(test::run(invoicesProvider().recordFbrOutcome(id, "rejected", std::nullopt, std::nullopt)));
    // The call above answers true although it changes nothing: an accepted bill keeps its status
    // and number, and the late rejection is passed over without an error.
    EXPECT_EQ(statusOf(id), "accepted");
    EXPECT_EQ(row(id).value("fbr_invoice_number").toString(), number);
    // An acceptance without a number is no acceptance.
    settings.posId = QStringLiteral("none"); // holds the queue off this one
    // Waits for want of a numeric POS id, so the queue cannot accept it before the direct calls
    // below are checked.
    const QString other = storeWaiting("INV-2");
    EXPECT_FALSE(test::run(invoicesProvider().recordFbrOutcome(other, "accepted", std::nullopt, std::nullopt)));
    EXPECT_FALSE(test::run(invoicesProvider().recordFbrOutcome(newUuid(), "accepted", QString("X"), QString("Y")))) << "no such bill";
}

// A start that never shows the bills: the queue counts what waits straight from the book.
class FbrQueueAloneTest : public test::AppTest {};

TEST_F(FbrQueueAloneTest, ItCountsTheWaitingBillsWithoutMakingTheInvoiceStore)
{
    const QString shop = QStringLiteral("f0000000-0000-4000-8000-0000000000d1");
    test::run(BusinessService::instance().setActiveBusinessId(shop));
    // Rows go in through the repository, since saving through invoicesProvider() would create the
    // very store that the last check wants absent. Both are FBR bills and differ in status, so the
    // count of 1 rests on that.
    for (const auto& [id, status] : {std::pair{"b-wait", "pending_upload"}, std::pair{"b-done", "accepted"}})
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
            "invoices", id,
            {{"business_id", shop}, {"invoice_number", id}, {"total_amount", 100.0}, {"status", "paid"}, {"invoice_mode", "fbr"},
             {"fbr_status", status}})));
    FbrSubmissionQueue& queue = FbrSubmissionQueue::instance();
    test::run(queue.drainNow());
    EXPECT_EQ(queue.pendingCount(), 1);
    const QList<InvoiceModel> waiting = test::run(queue.waitingBills());
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting.first().id, "b-wait");
    EXPECT_FALSE(context().scope().contains<InvoiceNotifier>()) << "the invoice store, which reads the whole book, is not made for it";
}

} // namespace
} // namespace tv
