// Two counters of one shop: an entry recorded on one counter appears in the customer's ledger
// left open on the other, with the balance after it, once that counter reloads from the backend.
#include "core/offline/sync_engine.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/widgets/party_ledger_rows_model.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/two_counter_test.h"

#include <QtWidgets/QLabel>

namespace tv {
namespace {

class PartyLedgerTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("ledger", "Green Mart");
    }
    static void pushAndReload()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
        test::run(customersProvider().loadCustomers());
        test::run(transactionsProvider().loadTransactions());
        test::run(cashEntryProvider().loadEntries());
    }
};

TEST_F(PartyLedgerTwoCounterTest, EntryOnOneCounterShowsInTheOtherCountersOpenLedger)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "0300 1234567", .openingBalance = Money::fromRupees(500)})));
    const QString ali = *customersProvider().state().listOrEmpty().first().id;
    pushAndReload();

    openCounterB();
    pushAndReload();
    CustomerDetailScreen ledgerOnB(ali);
    ledgerOnB.resize(420, 800);
    ledgerOnB.show();
    ASSERT_TRUE(test::waitUntil([&] { return ledgerOnB.balanceLabel()->text() == "Rs. 500"; })) << ledgerOnB.balanceLabel()->text().toStdString();
    ASSERT_EQ(ledgerOnB.rowsModel()->rowCount(), 1);

    // Counter A records a payment while B's ledger stays open.
    counterA->makeCurrent();
    // Dated a minute on: the opening balance may carry the same second, and the ledger lists the
    // later entry first only where the two differ.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(200),
                                                                 .customerId = ali,
                                                                 .notes = "paid at counter A",
                                                                 .subType = TransactionSubType::paymentReceived,
                                                                 .date = QDateTime::currentDateTime().addSecs(60)})));
    pushAndReload();

    // B reloads its stores (as a sync or the refresh icon does) with A the current context: the
    // open ledger still reads B's own stores.
    counterB->makeCurrent();
    test::run(transactionsProvider().loadTransactions());
    counterA->makeCurrent();
    ASSERT_TRUE(test::waitUntil([&] { return ledgerOnB.rowsModel()->rowCount() == 2; }));
    EXPECT_EQ(ledgerOnB.balanceLabel()->text(), "Rs. 300");
    EXPECT_EQ(ledgerOnB.rowsModel()->row(0).transaction.notes.value_or(""), "paid at counter A");
    EXPECT_EQ(ledgerOnB.rowsModel()->row(0).runningBalance, Money::fromRupees(300));
    EXPECT_FALSE(ledgerOnB.rowsModel()->gaveSide(0)) << "money got from the customer";
    counterB->makeCurrent();
}

} // namespace
} // namespace tv
