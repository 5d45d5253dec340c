// Two counters of one shop keeping an installment plan through the real backend: a plan made on
// one is paid on the other and deleted on the first while it is offline; after both sync neither
// holds it, and the customer's ledger and the cash book hold the sale, the advance and each
// payment once, the cash book only what was paid in cash.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/customers/state/customer_notifier.h"
#include "features/installments/services/installment_mirror.h"
#include "features/installments/state/installment_notifier.h"
#include "core/providers/record_restore.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class InstallmentsTwoCountersTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("installments", "Qist Ghar");
        SyncEngine::instance().initialize();
    }
    static InstallmentNotifier& plans() { return installmentsProvider(AppContext::current().scope()); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // This counter's changes pushed, then what the others did pulled in and the plans read again.
    void syncHere()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; })) << test::waitingChanges();
        test::run(SyncEngine::instance().pullRemoteChanges(business, true));
        test::run(plans().loadInstallments());
    }
    // The customer's ledger rows on this counter: "sub_type amount", sorted. (The backend keeps no
    // payment method of an entry: what the cash book holds tells cash from bank.)
    QStringList ledgerHere(const QString& customer) const
    {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT sub_type, amount FROM transactions WHERE customer_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {customer}))
            out << r.value("sub_type").toString() + ' ' + QString::number(r.value("amount").toDouble(), 'f', 2);
        out.sort();
        return out;
    }
    QStringList cashHere() const
    {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT direction, amount FROM cash_entries WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {business}))
            out << r.value("direction").toString() + ' ' + QString::number(r.value("amount").toDouble(), 'f', 2);
        out.sort();
        return out;
    }
    QString backend(const QString& sql) { return harness->sql(sql); }
};

TEST_F(InstallmentsTwoCountersTest, APlanPaidOnOneCounterAndDeletedOfflineOnTheOtherIsGoneFromBoth)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Bilal", .phone = "03001234567"})));
    const QString bilal = *customersProvider().state().listOrEmpty().first().id;
    test::run(plans().loadInstallments());
    ASSERT_TRUE(test::run(plans().createInstallment({.customerId = bilal,
                                                     .firstDueDate = QDateTime(QDate(2026, 2, 10), QTime(0, 0)),
                                                     .downPayment = Money::fromRupees(6000),
                                                     .totalAmount = Money::fromRupees(30000),
                                                     .installmentCount = 4,
                                                     .itemName = "Washing machine",
                                                     .startDate = QDateTime(QDate(2026, 1, 10), QTime(0, 0))})))
        << plans().lastError().value_or("").toStdString();
    const QString plan = plans().state().listOrEmpty().first().id;
    syncHere();
    EXPECT_EQ(backend("SELECT count(*) FROM installments WHERE id = '" + plan + "'"), "1");
    EXPECT_EQ(backend("SELECT count(*) FROM installment_payments WHERE installment_id = '" + plan + "'"), "1") << "the advance's record";

    // Counter B has the plan and takes two installments, one in cash and one by bank.
    openCounterB();
    SyncEngine::instance().initialize();
    syncHere();
    ASSERT_TRUE(test::waitUntil([&] { return plans().record(plan).has_value(); })) << "B never had the plan";
    for (const char* method : {"cash", "bank"})
        ASSERT_TRUE(test::run(plans().recordPayment({.planId = plan,
                                                     .amount = Money::fromRupees(6000),
                                                     .paymentDate = QDateTime(QDate(2026, 2, 10), QTime(12, 0)),
                                                     .paymentMethod = QString::fromLatin1(method)})))
            << plans().lastError().value_or("").toStdString();
    EXPECT_EQ(plans().record(plan)->paidCount, 2);
    syncHere();
    EXPECT_EQ(backend("SELECT count(*) FROM installment_payments WHERE installment_id = '" + plan + "'"), "3");

    // Counter A, offline and not yet knowing of the payments, deletes the plan.
    goOnline(false);
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(plans().deleteInstallment(plan))) << plans().lastError().value_or("").toStdString();
    EXPECT_FALSE(plans().record(plan));
    goOnline(true);
    counterA->makeCurrent();
    const int saved = AppContext::current().service<InstallmentMirror>().saved();
    syncHere();
    EXPECT_EQ(backend("SELECT count(*) FROM installments WHERE id = '" + plan + "'"), "0");
    // The mirror document B saved still lists the plan: A's next save names it deleted.
    ASSERT_TRUE(test::waitUntil([&] { return AppContext::current().service<InstallmentMirror>().saved() > saved; }));
    counterB->makeCurrent();
    syncHere();

    const QStringList ledger{"credit_entry 30000.00", "payment_received 6000.00", "payment_received 6000.00", "payment_received 6000.00"};
    for (AppContext* c : {counterA, counterB.get()}) {
        SCOPED_TRACE(c == counterA ? "counter A" : "counter B");
        c->makeCurrent();
        syncHere();
        EXPECT_FALSE(plans().record(plan)) << "the plan is gone";
        EXPECT_EQ(db().scalar("SELECT count(*) FROM installments WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {plan}).toInt(), 0);
        EXPECT_EQ(ledgerHere(bilal), ledger) << "the sale, the advance and both payments, each once";
        EXPECT_EQ(cashHere(), (QStringList{"cash_in 6000.00", "cash_in 6000.00"})) << "the cash book holds the advance and the cash payment only";
    }
    EXPECT_EQ(backend("SELECT count(*) FROM transactions WHERE customer_id = '" + bilal + "'"), "4");
    EXPECT_EQ(backend("SELECT count(*) FROM cash_entries WHERE business_id = '" + business + "'"), "2");
    EXPECT_EQ(backend("SELECT count(*) FROM installment_payments WHERE installment_id = '" + plan + "'"), "3") << "the payment records stay";
}

// A plan whose delete reached the backend comes back from the bin under the derived id: its
// payment records move with it, on this counter, at the backend and on the other counter.
TEST_F(InstallmentsTwoCountersTest, APlanRestoredUnderTheDerivedIdKeepsItsPaymentsOnBothCounters)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Sana", .phone = "03007654321"})));
    const QString sana = *customersProvider().state().listOrEmpty().first().id;
    test::run(plans().loadInstallments());
    ASSERT_TRUE(test::run(plans().createInstallment({.customerId = sana,
                                                     .firstDueDate = QDateTime(QDate(2026, 2, 10), QTime(0, 0)),
                                                     .downPayment = Money::fromRupees(3000),
                                                     .totalAmount = Money::fromRupees(15000),
                                                     .installmentCount = 3,
                                                     .itemName = "Fridge",
                                                     .startDate = QDateTime(QDate(2026, 1, 10), QTime(0, 0))})))
        << plans().lastError().value_or("").toStdString();
    const QString plan = plans().state().listOrEmpty().first().id;
    ASSERT_TRUE(test::run(plans().recordPayment({.planId = plan,
                                                 .amount = Money::fromRupees(4000),
                                                 .paymentDate = QDateTime(QDate(2026, 2, 10), QTime(12, 0)),
                                                 .paymentMethod = "cash"})))
        << plans().lastError().value_or("").toStdString();
    syncHere();
    // Counter B holds the plan and its payment records before the delete and the restore.
    openCounterB();
    SyncEngine::instance().initialize();
    syncHere();
    ASSERT_TRUE(test::waitUntil([&] { return plans().record(plan).has_value(); })) << "B never had the plan";
    ASSERT_EQ(db().scalar("SELECT count(*) FROM installment_payments WHERE installment_id = ?", {plan}).toInt(), 2);
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(plans().deleteInstallment(plan)));
    syncHere();
    ASSERT_EQ(backend("SELECT count(*) FROM installments WHERE id = '" + plan + "'"), "0") << "the delete reached the backend";

    RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
    test::run(bin.load());
    ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded() && bin.state().items.size() == 1; }));
    const RecycleBinRestore back = test::run(bin.restoreItem(bin.state().items.first().id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    const QString again = record_restore::restoredIdOf(plan);
    ASSERT_TRUE(plans().record(again));
    syncHere();
    EXPECT_EQ(backend("SELECT count(*) FROM installments WHERE id = '" + again + "'"), "1");
    EXPECT_EQ(backend("SELECT count(*) FROM installment_payments WHERE installment_id = '" + again + "'"), "2") << "the advance and the payment";
    EXPECT_EQ(backend("SELECT count(*) FROM installment_payments WHERE installment_id = '" + plan + "'"), "0");

    for (AppContext* c : {counterA, counterB.get()}) {
        SCOPED_TRACE(c == counterA ? "counter A" : "counter B");
        c->makeCurrent();
        syncHere();
        ASSERT_TRUE(plans().record(again)) << "the restored plan is listed";
        EXPECT_FALSE(plans().record(plan));
        EXPECT_EQ(plans().record(again)->paidCount, 1);
        EXPECT_TRUE(plans().record(again)->effectiveSchedule().first().isPaid) << "its schedule shows the payment";
        EXPECT_EQ(db().scalar("SELECT count(*) FROM installment_payments WHERE installment_id = ?", {again}).toInt(), 2);
        EXPECT_EQ(db().scalar("SELECT count(*) FROM installment_payments WHERE installment_id = ?", {plan}).toInt(), 0);
    }
}

} // namespace
} // namespace tv
