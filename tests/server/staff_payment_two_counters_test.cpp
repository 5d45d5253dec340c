// Two counters of one shop keeping the staff payments through the real backend: a payment posted
// on one is on the other with its ledger expense, a delete leaves both, and a restore from the
// recycle bin brings the payment back on the backend and on the other counter, a deleted id staying deleted.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/providers/record_restore.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/staff/state/staff_payment_records.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class StaffPaymentTwoCountersTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("staffpay", "Staff Pay");
        m_ali.id = QStringLiteral("staff-ali");
        m_ali.name = QStringLiteral("Ali");
    }
    static StaffPaymentsNotifier& payments() { return staffPaymentsProvider(AppContext::current().scope()); }
    // This counter's changes pushed, then what the others did pulled in.
    void syncHere()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
        test::run(SyncEngine::instance().pullRemoteChanges(business, true));
        test::run(payments().loadPayments(true));
    }
    QString backend(const QString& sql) { return harness->sql(sql); }
    // Each listed payment as "type amount", in list order.
    static QStringList listed(const QString& staffId)
    {
        QStringList out;
        for (const StaffPaymentModel& p : payments().paymentsOf(staffId, QStringLiteral("2026-03")))
            out << p.type + u' ' + QString::number(p.amount.toDouble(), 'f', 2);
        return out;
    }
    StaffPaymentDraft draft(const char* type, Money amount, int day, bool posted) const
    {
        StaffPaymentDraft d{.staff = m_ali,
                            .type = QString::fromLatin1(type),
                            .amount = amount,
                            .monthKey = QStringLiteral("2026-03"),
                            .notes = QStringLiteral("March"),
                            .paymentDate = QDateTime(QDate(2026, 3, day), QTime(10, 0))};
        if (posted)
            d.expenseNotes = QString();
        return d;
    }

    StaffModel m_ali;
};

TEST_F(StaffPaymentTwoCountersTest, BothCountersHoldTheSamePaymentsThroughAddDeleteAndRestore)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(payments().addPayment(draft("salary", Money::fromPaisas(2000050), 5, true))));
    ASSERT_TRUE(test::run(payments().addPayment(draft("advance", Money::fromRupees(3000), 10, false))));
    const QString advance = payments().paymentsOf(m_ali.id, std::nullopt).first().id;
    ASSERT_EQ(payments().paymentsOf(m_ali.id, std::nullopt).first().type, "advance");
    syncHere();
    EXPECT_EQ(backend("SELECT count(*) FROM staff_payments WHERE business_id = '" + business + "'"), "2");
    EXPECT_EQ(backend("SELECT amount FROM staff_payments WHERE type = 'salary' AND business_id = '" + business + "'"), "20000.50");
    EXPECT_EQ(backend("SELECT count(*) FROM transactions WHERE business_id = '" + business + "' AND type = 'expense' AND amount = 20000.50"),
              "1")
        << "the salary's expense went with it";

    openCounterB();
    syncHere();
    ASSERT_TRUE(test::waitUntil([&] { return listed(m_ali.id).size() == 2; }));
    EXPECT_EQ(listed(m_ali.id), (QStringList{"advance 3000.00", "salary 20000.50"}));
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM transactions WHERE type = 'expense'").toInt(), 1);

    // A deletes the advance; B hears of it.
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(payments().deletePayment(advance)));
    syncHere();
    EXPECT_EQ(backend("SELECT count(*) FROM staff_payments WHERE id = '" + advance + "'"), "0");
    counterB->makeCurrent();
    syncHere();
    ASSERT_TRUE(test::waitUntil([&] { return listed(m_ali.id).size() == 1; }));
    EXPECT_EQ(listed(m_ali.id), QStringList{"salary 20000.50"});

    // A puts it back from the bin. Its delete reached the backend, which keeps that id deleted: it
    // returns under the id every counter derives from it, on the backend and on B.
    counterA->makeCurrent();
    RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&] { return !bin.state().items.isEmpty(); }));
    const RecycleBinRestore restoring = test::run(bin.restoreItem(bin.state().items.first().id));
    ASSERT_TRUE(restoring.restored) << restoring.reason.toStdString();
    const QString again = record_restore::restoredIdOf(advance);
    syncHere();
    EXPECT_EQ(backend("SELECT amount FROM staff_payments WHERE id = '" + again + "'"), "3000.00");
    EXPECT_EQ(backend("SELECT count(*) FROM staff_payments WHERE id = '" + advance + "'"), "0");
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM _sync_queue").toInt(), 0) << "nothing refused";
    counterB->makeCurrent();
    syncHere();
    ASSERT_TRUE(test::waitUntil([&] { return listed(m_ali.id).size() == 2; }));
    EXPECT_EQ(listed(m_ali.id), (QStringList{"advance 3000.00", "salary 20000.50"}));
    const QList<StaffPaymentModel> onB = payments().paymentsOf(m_ali.id, std::nullopt);
    EXPECT_TRUE(std::any_of(onB.cbegin(), onB.cend(), [&](const StaffPaymentModel& p) { return p.id == again; }));
}

// An insert sent again (its first answer lost) after another counter deleted the payment never
// brings it back: the backend refuses the deleted id and the copy leaves this counter too.
TEST_F(StaffPaymentTwoCountersTest, AnInsertSentAgainAfterTheDeleteIsRefused)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(payments().addPayment(draft("bonus", Money::fromRupees(1500), 12, false))));
    const StaffPaymentModel bonus = payments().paymentsOf(m_ali.id, std::nullopt).first();
    syncHere();
    ASSERT_TRUE(test::run(payments().deletePayment(bonus.id)));
    syncHere();
    ASSERT_EQ(backend("SELECT count(*) FROM staff_payments WHERE id = '" + bonus.id + "'"), "0");

    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(StaffPaymentRecords::kTable, bonus.id, StaffPaymentRecords::rowOf(bonus))));
    test::run(SyncEngine::instance().pushPendingChanges());
    SqliteConnection& here = OfflineDatabase::instance().connection();
    ASSERT_TRUE(test::waitUntil([&] { return here.scalar("SELECT count(*) FROM _sync_queue").toInt() == 0; }));
    EXPECT_EQ(backend("SELECT count(*) FROM staff_payments WHERE id = '" + bonus.id + "'"), "0");
    EXPECT_EQ(here.scalar("SELECT count(*) FROM staff_payments WHERE id = ?", {bonus.id}).toInt(), 0) << "the refused copy leaves";
}

// A payment whose delete never reached the backend comes back under its own id: the delete still
// waiting is taken back, and one the backend never knew is stored again as it was.
TEST_F(StaffPaymentTwoCountersTest, ARestoreBeforeTheBackendHeardOfTheDeleteKeepsItsOwnId)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(payments().addPayment(draft("salary", Money::fromRupees(20000), 5, false))));
    const QString sent = payments().paymentsOf(m_ali.id, std::nullopt).first().id;
    syncHere();
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    ASSERT_TRUE(test::run(payments().addPayment(draft("advance", Money::fromRupees(700), 9, false))));
    const QString unsent = payments().paymentsOf(m_ali.id, std::nullopt).first().id;
    ASSERT_NE(unsent, sent);
    ASSERT_TRUE(test::run(payments().deletePayment(sent)));
    ASSERT_TRUE(test::run(payments().deletePayment(unsent)));
    RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&] { return bin.state().items.size() == 2; }));
    for (const RecycleBinItem& item : bin.state().items) {
        const RecycleBinRestore restoring = test::run(bin.restoreItem(item.id));
        ASSERT_TRUE(restoring.restored) << restoring.reason.toStdString();
    }
    QStringList back = listed(m_ali.id);
    back.sort();
    EXPECT_EQ(back, (QStringList{"advance 700.00", "salary 20000.00"}));
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    syncHere();
    EXPECT_EQ(backend("SELECT string_agg(amount::text, ',' ORDER BY amount) FROM staff_payments WHERE id IN ('" + sent + "', '" + unsent + "')"),
              "700.00,20000.00");
    EXPECT_EQ(backend("SELECT count(*) FROM staff_payments WHERE business_id = '" + business + "'"), "2") << "no second copy";
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM _sync_queue").toInt(), 0);
}

} // namespace
} // namespace tv
