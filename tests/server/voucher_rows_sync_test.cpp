// Vouchers travel between counters as rows through the sync queue: a sale's voucher with its lines
// reaches the other counter's register and books, a cancel reaches it with its reversal, two
// counters cancelling one voucher write one reversal (and give its goods back once), and the backend takes every line after its
// voucher without refusing one.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/async.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/state/voucher_providers.h"
#include "support/queue_drain.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

#include <algorithm>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Fixture with two counters of one shop on one backend, each with its own local database and sync
// queue. The helpers act on whichever counter is current, so a test has to call makeCurrent before
// it reads or writes for the other one. The usual path is: sell on A, drain A's queue, switch to
// B, pull, then compare B's copy with figures taken on A earlier.
class VoucherRowsSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        // Without a harness there is no backend to open a shop on. Set-up ends quietly here, and
        // each test repeats the check to skip itself.
        if (!harness)
            return;
        openShop("voucher-rows", "Noor Traders");
        SyncEngine::instance().initialize();
        ProductModel p = ProductNotifier::draft();
        p.name = "Chai";
        p.sellingPrice = test::rs(250);
        // The purchase test counts from this figure: 100 becomes 104 when four come in and has to
        // be 100 again after the cancel.
        p.stockQuantity = 100;
        ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        chai = productsProvider().state().list().first().id;
        // Sent before counter B opens, so the product is already on the backend by the time B asks
        // for anything.
        drain();
        openCounterB();
        // Called a second time because the first call was made before counter B existed.
        SyncEngine::instance().initialize();
    }

    // The current counter's queue empties; nothing it sent was refused.
    static void drain()
    {
        // A fatal assertion ends only the function it stands in, so the test that called drain()
        // carries on and its own checks run as well.
        ASSERT_TRUE(test::drainQueue()) << "still waiting: " << test::waitingChanges();
    }
    static QString local(const QByteArray& sql, const QVariantList& binds = {})
    {
        // One value as text, whatever its type, so callers compare counts with "0" or "1" or turn
        // them into numbers with toInt.
        return OfflineDatabase::instance().connection().scalar(sql, binds).toString();
    }
    // The result of the pull is dropped. A pull that failed shows only in the checks that follow
    // it.
    static void pullHere() { test::run(SyncEngine::instance().syncAll(true)); }

    // A cash sale of two Chai on counter A; answers its voucher's id.
    QString sellOnA()
    {
        // Counter A stays current afterwards, so a test that goes on with B has to switch after
        // this call.
        counterA->makeCurrent();
        NewSale s;
        SaleLine l;
        l.productId = chai;
        l.productName = QStringLiteral("Chai");
        l.quantity = 2;
        l.unitPrice = test::rs(250);
        s.items << l;
        // Subtotal, total and paid amount are one figure, 2 x 250 = 500, so nothing stays owed.
        // The sales test looks for the same 500.00 in both totals of the voucher.
        s.subtotal = s.totalAmount = s.paidAmount = l.lineTotal();
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        // The voucher is written as part of creating the invoice, so its id is looked up
        // afterwards as the last sales voucher inserted into A's own database.
        return local("SELECT id FROM vouchers WHERE voucher_type = 'sales' ORDER BY rowid DESC LIMIT 1");
    }

    // Finds the voucher through the repository's listing, the way a register reads it, with its
    // entries, items and audit logs. No value means either that the listing failed or that the
    // voucher is not in it.
    std::optional<VoucherModel> inRegister(const QString& id)
    {
        const auto listed = test::run(VoucherRepository::instance().getVouchers(business));
        if (!listed.ok())
            return std::nullopt;
        for (const VoucherModel& v : *listed.value)
            if (v.id == id)
                return v;
        return std::nullopt;
    }
    // The trial balance as text, one account a line, to compare counters.
    QString trialBalance()
    {
        // Amounts are written in paisas, so two counters compare as whole numbers without
        // rounding. The text also depends on the order of the rows, and a failed read gives an
        // empty text.
        const auto rows = test::run(VoucherRepository::instance().getTrialBalance(business));
        QStringList out;
        for (const TrialBalanceRow& r : rows.value.value_or(QList<TrialBalanceRow>{}))
            out << r.accountId + ' ' + QString::number(r.totalDebit.paisas()) + ' ' + QString::number(r.totalCredit.paisas());
        return out.join('\n');
    }
    QString server(const QString& sql) { return harness->sql(sql); }

    QString chai;
};

// Takes one sale through the whole path: A's register, the backend's tables, then B's register and
// books after a pull. The line counts are compared with what A holds instead of fixed numbers, so
// a change in how a sale is posted does not break the test.
TEST_F(VoucherRowsSyncTest, ASaleOnOneCounterPostsItsVoucherIntoTheOthersRegisterAndBooks)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString id = sellOnA();
    ASSERT_FALSE(id.isEmpty());
    const std::optional<VoucherModel> onA = inRegister(id);
    ASSERT_TRUE(onA);
    ASSERT_FALSE(onA->entries.isEmpty());
    // Taken while A is still current, since the same call made after the switch below would read
    // B's books.
    const QString booksOnA = trialBalance();
    drain();
    // Every line was taken after its voucher, none past the totals the voucher brought.
    EXPECT_EQ(server("SELECT count(*) FROM public.voucher_entries WHERE voucher_id = '" + id + "'").toInt(), onA->entries.size());
    EXPECT_EQ(server("SELECT count(*) FROM public.voucher_items WHERE voucher_id = '" + id + "'").toInt(), onA->items.size());
    EXPECT_EQ(server("SELECT total_debit::text || '|' || total_credit::text || '|' || is_pos::text FROM public.vouchers WHERE id = '" + id + "'"),
              "500.00|500.00|true");
    // The audit log is a row of its own, so it has to come through the queue too. B is checked for
    // the same single entry after its pull.
    EXPECT_EQ(server("SELECT count(*) FROM public.voucher_audit_logs WHERE voucher_id = '" + id + "'"), "1");

    counterB->makeCurrent();
    pullHere();
    const std::optional<VoucherModel> onB = inRegister(id);
    ASSERT_TRUE(onB) << "B's register lacks A's sales voucher";
    EXPECT_EQ(onB->voucherNumber, onA->voucherNumber);
    EXPECT_EQ(onB->entries.size(), onA->entries.size());
    EXPECT_EQ(onB->items.size(), onA->items.size());
    EXPECT_EQ(onB->auditLogs.size(), 1);
    EXPECT_TRUE(onB->isPos);
    EXPECT_EQ(trialBalance(), booksOnA) << "the books of the two counters differ";
    // Rows written by a pull must not enter the queue, or the two counters would go on sending
    // each other the same voucher. The pattern covers the lines and audit logs along with the
    // header.
    EXPECT_EQ(local("SELECT count(*) FROM _sync_queue WHERE table_name LIKE 'voucher%'"), "0") << "a pulled voucher is not sent back";
}

TEST_F(VoucherRowsSyncTest, AVoucherAndItsLinesArriveLiveWithoutAPull)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // The sale has to wait until the engine is watching the business. This test makes no pull of
    // its own, so a change sent before that could go unheard.
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().watchedBusiness().size() > 0; }));
    // The register open on B.
    VouchersListNotifier& registerOnB = vouchersListProvider(counterB->scope());
    // The register's first load must be over before the sale. Otherwise that load could itself
    // bring the voucher, and the last check would say nothing about an open register being
    // refreshed.
    ASSERT_TRUE(test::waitUntil([&] { return registerOnB.state().dataList().has_value(); }));
    const QString id = sellOnA();
    const QString lines = local("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {id});
    drain();
    counterB->makeCurrent();
    // Header and lines are separate rows and may land at different moments, so the wait ends only
    // when both are there and the lines are complete.
    EXPECT_TRUE(test::waitUntil([&] {
        return local("SELECT count(*) FROM vouchers WHERE id = ?", {id}) == "1"
            && local("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {id}) == lines;
    })) << "B never heard of A's voucher";
    // Asking for entries as well means the register has to refresh after the lines have landed,
    // not just when the header shows up.
    EXPECT_TRUE(test::waitUntil([&] {
        const QList<VoucherModel> shown = registerOnB.state().dataList().value_or(QList<VoucherModel>());
        return std::any_of(shown.cbegin(), shown.cend(), [&](const VoucherModel& v) { return v.id == id && !v.entries.isEmpty(); });
    })) << "B's open register never showed it";
}

TEST_F(VoucherRowsSyncTest, ACancelReachesTheOtherCounterWithItsReversal)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString id = sellOnA();
    drain();
    counterB->makeCurrent();
    pullHere();
    ASSERT_TRUE(inRegister(id));
    const QString booksBefore = trialBalance();

    counterA->makeCurrent();
    ASSERT_TRUE(test::run(VoucherRepository::instance().cancelOrReverseVoucher(id, business, "entered twice")).ok());
    const QString booksOnA = trialBalance();
    // The reversal's id is worked out from the voucher's id alone, so the test can name it without
    // a lookup, and two counters that cancel the same voucher arrive at the same id.
    const QString reversal = VoucherRepository::reversalIdOf(id);
    // A reversal has one line for each line of the voucher it undoes, so this count serves for the
    // reversal on the backend and on B.
    const int lines = local("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {id}).toInt();
    drain();
    EXPECT_EQ(server("SELECT status || '|' || reversed_voucher_id FROM public.vouchers WHERE id = '" + id + "'"), "cancelled|" + reversal);
    EXPECT_EQ(server("SELECT count(*) FROM public.voucher_entries WHERE voucher_id = '" + reversal + "'").toInt(), lines);

    counterB->makeCurrent();
    // A's cancel may also reach B as a live notice, whose pull is then running: a pull asked for
    // meanwhile only asks for one more and returns, so wait for the cancel and its reversal's
    // lines to land (a live pull may bring the header a moment before its lines).
    std::optional<VoucherModel> onB;
    EXPECT_TRUE(test::waitUntil([&] {
        pullHere();
        onB = inRegister(id);
        return onB && onB->isCancelled() && local("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {reversal}).toInt() == lines;
    })) << "B still holds the voucher A cancelled, or its reversal without its lines";
    // The wait above leaves its last reading in onB, which may be empty if it timed out. This
    // guards the access below.
    ASSERT_TRUE(onB);
    EXPECT_EQ(onB->reversedVoucherId.value_or(QString()), reversal);
    EXPECT_EQ(local("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {reversal}).toInt(), lines);
    // Both comparisons are needed: equal to A's books shows that the counters agree, and different
    // from the earlier books shows that the cancel changed something.
    EXPECT_EQ(trialBalance(), booksOnA);
    EXPECT_NE(trialBalance(), booksBefore) << "the cancelled sale still stands in B's books";
}

TEST_F(VoucherRowsSyncTest, TwoCountersCancellingOneVoucherWriteOneReversal)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString id = sellOnA();
    drain();
    counterB->makeCurrent();
    pullHere();
    ASSERT_TRUE(inRegister(id));
    const int lines = local("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {id}).toInt();

    // Neither hears of the other's cancel before making its own.
    test::fakeConnectivity().set(false);
    // With the connection off, both counters cancel from the same state, a voucher that still
    // stands. The reasons differ on purpose, so the two headers are not identical when they are
    // sent.
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(VoucherRepository::instance().cancelOrReverseVoucher(id, business, "wrong customer")).ok());
    counterB->makeCurrent();
    ASSERT_TRUE(test::run(VoucherRepository::instance().cancelOrReverseVoucher(id, business, "wrong price")).ok());
    test::fakeConnectivity().set(true);
    // The counters send one after the other, each once it is online again. B's reversal therefore
    // reaches a backend that already has A's, and drain() also checks that it is not refused.
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
        drain();
    }
    const QString reversal = VoucherRepository::reversalIdOf(id);
    EXPECT_EQ(server("SELECT count(*) FROM public.voucher_entries WHERE voucher_id IN (SELECT reversed_voucher_id FROM public.vouchers "
                     "WHERE business_id = '" + business + "')").toInt(),
              lines)
        << "one reversal, not two";
    // The count stays at `lines` only if B's copies of the reversal's lines land on A's instead of
    // beside them.
    EXPECT_EQ(server("SELECT count(*) FROM public.voucher_entries WHERE voucher_id = '" + reversal + "'").toInt(), lines);
    QStringList books;
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        pullHere();
        EXPECT_EQ(local("SELECT count(*) FROM voucher_entries WHERE voucher_id = ?", {reversal}).toInt(), lines);
        // Both books are read after each counter has pulled, so they show what is left once the
        // two cancels have met.
        books << trialBalance();
    }
    EXPECT_EQ(books.first(), books.last());
}

// The same double cancel for a voucher that moves stock. A purchase of four raises the backend's
// figure from 100 to 104, and the two cancels together have to take out four, not eight.
TEST_F(VoucherRowsSyncTest, TwoCountersCancellingOnePurchaseTakeItsGoodsOutOnce)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    counterA->makeCurrent();
    VoucherModel v;
    v.businessId = business;
    v.voucherType = VoucherType::purchase;
    v.voucherDate = QDateTime::currentDateTime();
    v.paymentMethod = "cash";
    v.accountId = VoucherModel::kCashInHand;
    v.accountName = "Cash in Hand";
    VoucherItemModel four;
    four.productId = chai;
    four.productName = "Chai";
    four.quantity = 4;
    four.rate = test::rs(200);
    four.totalAmount = test::rs(800);
    v.items = {four};
    v.totalAmount = v.paidAmount = test::rs(800);
    // The voucher is passed without an id or number, so its id has to be read from the saved copy
    // in the outcome.
    const VoucherSaveOutcome saved = test::run(VoucherRepository::instance().saveVoucher(v, true));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    const QString id = saved.voucher->id;
    drain();
    const QString stockSql = "SELECT stock_quantity FROM public.products WHERE id = '" + chai + "'";
    // Fatal, because the final 100 proves nothing unless the four were added first.
    ASSERT_EQ(server(stockSql).toDouble(), 104);
    counterB->makeCurrent();
    pullHere();
    ASSERT_TRUE(inRegister(id));

    test::fakeConnectivity().set(false);
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        ASSERT_TRUE(test::run(VoucherRepository::instance().cancelOrReverseVoucher(id, business, "never delivered")).ok());
    }
    test::fakeConnectivity().set(true);
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
        drain();
    }
    // Goods taken out once per counter would leave 104 - 4 - 4 = 96.
    EXPECT_EQ(server(stockSql).toDouble(), 100) << "the goods went out once for each counter's cancel";
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        pullHere();
        // A counter's own stock figure may settle a little after the pull returns, so it is waited
        // for instead of read once.
        EXPECT_TRUE(test::waitUntil([&] { return local("SELECT stock_quantity FROM products WHERE id = ?", {chai}).toDouble() == 100; }))
            << (c == counterA ? "counter A" : "counter B") << " holds " << local("SELECT stock_quantity FROM products WHERE id = ?", {chai}).toStdString();
    }
}

} // namespace
} // namespace tv
