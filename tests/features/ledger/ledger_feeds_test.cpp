// The ledger figures of a running store set: balances follow the combined list (cash book
// included), an added entry is taken in place, and the dashboard reads the injected clock.
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_feeds.h"
#include "features/customers/state/customer_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/combined_transactions_notifier.h"
#include "features/ledger/state/ledger_stats.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/fake_clock.h"
#include "support/test_app.h"
#include "support/money_printer.h"

namespace tv::ledger_feeds_test {
namespace {

using test::rs;

class LedgerFeedsTest : public test::AppTest {
protected:
    test::FakeClock clock;
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] {
            return !customersProvider().state().isLoading() && !transactionsProvider().state().isLoading && !cashEntryProvider().state().isLoading
                && !expenseEntriesProvider().state().isLoading();
        }));
    }
    ProviderScope& scope() { return context().scope(); }
    QString addCustomer(const QString& name, const QString& phone)
    {
        EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = name, .phone = phone})));
        return *customersProvider().state().listOrEmpty().first().id;
    }
};

TEST_F(LedgerFeedsTest, BalancesFollowTheLedgerAndTheCashBook)
{
    const QString ali = addCustomer("Ali", "0300 1234567");
    const QString khalid = addCustomer("Khalid", "0321 7654321");
    int changes = 0;
    QObject::connect(&partyLedgerProvider(scope()), &Notifier::changed, &partyLedgerProvider(scope()), [&] { ++changes; });

    // Credit given in cash: the ledger entry and its cash mirror count once.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = rs(500), .customerId = ali, .subType = TransactionSubType::creditEntry})));
    EXPECT_EQ(customerBalanceProvider(scope(), ali), rs(500));
    EXPECT_GE(changes, 1) << "watchers hear of the added entry";
    const int combined = int(combinedTransactionsProvider(scope()).entries().size());

    // Money Khalid paid into the till, booked in the cash book only.
    CashEntryModel till;
    till.id = "till-1";
    till.businessId = "biz";
    till.direction = CashDirection::cashIn;
    till.amount = rs(120);
    till.partyType = "customer";
    till.partyId = khalid;
    till.entryDate = clock.now();
    till.createdAt = clock.now();
    cashEntryProvider().putEntry(till);
    EXPECT_EQ(customerBalanceProvider(scope(), khalid), rs(-120));
    EXPECT_EQ(combinedTransactionsProvider(scope()).entries().size(), combined + 1);
    EXPECT_EQ(customerBalanceProvider(scope(), ali), rs(500)) << "Ali is untouched";

    const auto rows = customerTransactionsWithRunningBalanceProvider(scope(), khalid);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].transaction.subType, TransactionSubType::paymentReceived);
    EXPECT_EQ(rows[0].runningBalance, rs(-120));
    EXPECT_EQ(businessNetBalanceProvider(scope()), (NetLedgerBalance{rs(500), rs(120)}));

    const DashboardStats today = dashboardStatsProvider(scope());
    EXPECT_EQ(today.todayCredit, rs(500));
    EXPECT_EQ(today.todayReceived, rs(120));
    EXPECT_EQ(today.totalCashIn, rs(120));
    EXPECT_EQ(today.totalToGet, rs(500));
    // The next day the same entries are no longer today's.
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(dashboardStatsProvider(scope()).todayCredit, rs(0));
    EXPECT_EQ(reportStatsProvider(scope(), ReportPeriod::weekly).totalCredit, rs(500));
    EXPECT_EQ(reportStatsProvider(scope(), ReportPeriod::daily).entries.size(), 0);
}

} // namespace
} // namespace tv::ledger_feeds_test
