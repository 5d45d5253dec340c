// The cash book's store: read on the worker, never a zero for a figure not read yet, read again
// after the books change through any store, emptied on a business switch.
#include "features/cashbook/state/cash_book_notifier.h"

#include "core/offline/offline_database.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/fake_clock.h"
#include "support/held_worker.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// Runs the notifier against the test app's own stores with connectivity off, so the figures come
// from local writes alone.
class CashBookNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines after it use the app's services and
        // context.
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    // Looked up through the scope on each call instead of being kept, so a test asks for the
    // current notifier after a reset too.
    CashBookNotifier& book() { return cashBookProvider(context().scope()); }
    bool holds(Money cash)
    {
        // Reads happen on the worker, so the figure is waited for and not read straight after a
        // write. loaded() is tested first because the value is empty until then; the result is
        // false if the figure does not arrive in time.
        return test::waitUntil([&] { return book().state().loaded() && book().state().value->figures.cashInHand == cash; });
    }
    QString business;
};

TEST_F(CashBookNotifierTest, NoFigureBeforeItIsReadAndEachChangeIsReadAgain)
{
    {
        // Keeps the worker from answering until this block ends, which makes the loading state
        // certain to be seen and not a matter of timing.
        test::HeldWorker held(context().service<OfflineDatabase>());
        CashBookNotifier& b = book();
        EXPECT_TRUE(b.state().isLoading());
        EXPECT_FALSE(b.state().value.has_value()) << "no zero shown for a figure not read yet";
    }
    // The same zero is right now, because it was read from empty books.
    ASSERT_TRUE(holds(Money()));
    EXPECT_TRUE(book().state().value->overview.isEmpty());

    int answers = 0;
    QObject::connect(&book(), &CashBookNotifier::bookRead, &book(), [&answers] { ++answers; });
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn,
                                                              .amount = rs(500)})));
    ASSERT_TRUE(holds(rs(500))) << "the cash store's write is read again";
    // A lower bound only: one write may lead to more than one read, and the number is not part of
    // the promise.
    EXPECT_GE(answers, 1);
    EXPECT_TRUE(book().state().value->todayOnly);
    EXPECT_EQ(book().state().value->overview.size(), 1);
    EXPECT_EQ(book().state().value->figures.todayIn, rs(500));

    // The credit entry takes cash out of the till, 500 - 120 = 380, though it is written by
    // another store than the cash entries.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = rs(120), .subType = TransactionSubType::creditEntry})));
    ASSERT_TRUE(holds(rs(380))) << "the ledger's write is read again";

    // An entry of another day: the overview holds today's rows only.
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = QStringLiteral("Rent"), .direction = CashDirection::cashOut,
                                                              .entryDate = Clock::instance().now().addDays(-3), .amount = rs(80)})));
    // 380 - 80 = 300: an entry with an earlier date still counts towards the cash in hand.
    ASSERT_TRUE(holds(rs(300)));
    EXPECT_EQ(book().state().value->overview.size(), 2);

    const QDate today = Clock::instance().now().toLocalTime().date();
    // Both ends of the range are included, so three days back gives four days, newest first. The
    // oldest day holds only the rent, so its net and closing are -80; today's 500 - 120 brings the
    // closing to 300.
    const QList<till_rows::Day> days = test::run(book().days(today.addDays(-3), today));
    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(days.first().closing, rs(300));
    EXPECT_EQ(days.last().net, rs(-80));
    EXPECT_EQ(days.last().closing, rs(-80));
    // The rent of 80 and the ledger's 120 both count as money out; the sale does not.
    EXPECT_EQ(test::run(book().entries(today.addDays(-3), today, {till_rows::EntryType::out, std::nullopt})).size(), 2);
    // Newest goes by the entry's date and not by when it was written: the rent was added last but
    // is dated three days back, so it closes the list.
    EXPECT_EQ(test::run(book().categories()), (QStringList{"Transaction", "Sales", "Rent"})) << "newest first";
    EXPECT_EQ(test::run(book().firstDay()), today.addDays(-3));
}

TEST_F(CashBookNotifierTest, ABusinessSwitchShowsNothingOfTheOldBooks)
{
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn,
                                                              .amount = rs(500)})));
    ASSERT_TRUE(holds(rs(500)));
    // The new business is made active before the reset, so the read that follows the reset finds
    // the new books and not the old ones.
    test::run(BusinessService::instance().setActiveBusinessId("another-business"));
    AppResetService::instance().resetAllProvidersForBusinessSwitch();
    // Checked without waiting: having no value yet is fine, but the old 500 must not stay visible
    // while the new read runs.
    EXPECT_FALSE(book().state().value.has_value() && book().state().value->figures.cashInHand == rs(500)) << "the old figure is gone at once";
    ASSERT_TRUE(holds(Money()));
}

TEST_F(CashBookNotifierTest, TodayMovesOnAtLocalMidnight)
{
    // Set before the entry is added, so the sale is dated 3 March, two minutes before local
    // midnight.
    test::FakeClock clock(QDateTime(QDate(2026, 3, 3), QTime(23, 58)));
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn,
                                                              .amount = rs(500)})));
    ASSERT_TRUE(test::waitUntil([&] { return book().state().loaded() && book().state().value->figures.todayIn == rs(500); }));
    EXPECT_EQ(book().state().value->today, QDate(2026, 3, 3));
    EXPECT_TRUE(book().state().value->todayOnly);

    // It is now 23:59. The step after this one passes midnight and ends at 00:01.
    clock.advance(std::chrono::minutes(1));
    EXPECT_EQ(book().state().value->today, QDate(2026, 3, 3)) << "not before midnight";
    int readsBegun = 0;
    // Counts the change signals that arrive while a read is running, so a midnight timer that kept
    // restarting the read would push the number up.
    QObject::connect(&book(), &Notifier::changed, &book(), [&] { readsBegun += book().state().isLoading() ? 1 : 0; });
    clock.advance(std::chrono::minutes(2));
    ASSERT_TRUE(test::waitUntil([&] { return !book().state().isLoading() && book().state().value->today == QDate(2026, 3, 4); }))
        << "read again for the new day without any write";
    EXPECT_LE(readsBegun, 2) << "midnight begins one read, not one after another until an answer gets through";
    // A reference into the notifier's own state, so it is used only until the clock moves again
    // and a new read replaces the value.
    const CashBookView& v = *book().state().value;
    EXPECT_EQ(v.figures.todayIn, Money());
    EXPECT_EQ(v.figures.cashInHand, rs(500));
    // With no row dated today, the overview falls back to the newest rows, and this flag tells the
    // screen which of the two it holds.
    EXPECT_FALSE(v.todayOnly) << "yesterday's row is among the newest, no longer today's";
    ASSERT_EQ(v.overview.size(), 1);

    // The next midnight too.
    clock.advance(std::chrono::hours(24));
    // From 00:01 to 00:01 a day later: the wait for midnight has to be set up again after it has
    // fired once.
    EXPECT_TRUE(test::waitUntil([&] { return book().state().value->today == QDate(2026, 3, 5); }));
}

} // namespace
} // namespace tv
