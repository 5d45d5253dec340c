// The live cash summary the workspace shows is read once per change of the books it counts:
// after a cash entry written through the cash book's store, once for a burst of them, not at all
// while no screen follows it, and once when a screen follows it again.
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/partnerships/state/partnership_providers.h"
#include "partnership_book_fixture.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include "core/offline/offline_database.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace tv {
namespace {

using test::rs;

class PartnershipLiveCashReadsTest : public test::PartnershipBookTest {
public:
    void SetUp() override
    {
        PartnershipBookTest::SetUp();
        // Counted before each read's queries.
        summary().setBeforeRead([this] { ++reads; });
        ASSERT_TRUE(test::waitUntil([&] { return summary().state().loaded(); }));
    }

    LiveCashSummaryNotifier& summary() { return liveCashSummaryProvider(context().scope()); }
    // The month's money in once the summary has its answer.
    Money summaryIn()
    {
        const auto& s = summary().state();
        return s.loaded() && s.value ? s.value->periodIn : Money::fromPaisas(-1);
    }
    CashEntryNotifier::NewCashEntry cashIn(qint64 rupees)
    {
        CashEntryNotifier::NewCashEntry entry;
        entry.direction = CashDirection::cashIn;
        entry.amount = rs(rupees);
        entry.entryDate = clock.now();
        return entry;
    }
    bool write(qint64 rupees) { return test::run(cashEntryProvider(context().scope()).addCashEntry(cashIn(rupees))); }
    // Long enough for a read that was wrongly asked for to have begun on a busy machine.
    static void settle() { test::waitUntil([] { return false; }, std::chrono::milliseconds(300)); }

    test::FakeClock clock{QDateTime(QDate(2026, 12, 21), QTime(15, 0))};
    std::atomic<int> reads{0};
};

TEST_F(PartnershipLiveCashReadsTest, ACashEntryWrittenThroughTheStoreIsReadOnce)
{
    summary().follow();
    settle();
    const int before = reads;
    ASSERT_TRUE(write(500));
    ASSERT_TRUE(test::waitUntil([&] { return summaryIn() == rs(500); })) << summaryIn().paisas();
    settle();
    EXPECT_EQ(reads - before, 1);
    EXPECT_EQ(summary().state().value->todayIn, rs(500));

    // A rebuild of the screen (it looks at the state again) reads nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(liveCashSummaryProvider(context().scope()).state().loaded());
    settle();
    EXPECT_EQ(reads - before, 1);
    summary().unfollow();
}

TEST_F(PartnershipLiveCashReadsTest, ABurstOfWritesIsReadOnceOrTwice)
{
    summary().follow();
    settle();
    const int before = reads;
    // Ten writes of one action (an import, a pull's rows stored by the store) before the event
    // loop turns.
    std::vector<QCoro::Task<bool>> burst;
    for (int i = 0; i < 10; ++i)
        burst.push_back(cashEntryProvider(context().scope()).addCashEntry(cashIn(100)));
    for (QCoro::Task<bool>& write : burst)
        ASSERT_TRUE(test::run(std::move(write)));
    ASSERT_TRUE(test::waitUntil([&] { return summaryIn() == rs(1000); })) << summaryIn().paisas();
    settle();
    EXPECT_GE(reads - before, 1);
    EXPECT_LE(reads - before, 2) << "ten writes, one read each";
    summary().unfollow();
}

TEST_F(PartnershipLiveCashReadsTest, NothingIsReadWhileNoScreenFollowsAndOnceWhenOneDoes)
{
    summary().follow();
    summary().unfollow();
    settle();
    const int before = reads;
    ASSERT_TRUE(write(300));
    ASSERT_TRUE(write(200));
    // Rows of the cash book arriving from the backend while nobody looks are passed over too.
    AppResetService::instance().reloadShowing({CashEntryNotifier::kTable});
    settle();
    EXPECT_EQ(reads - before, 0) << "read for a screen that no longer shows it";
    EXPECT_EQ(summaryIn(), Money()) << "the figures of before the writes stay until a screen follows";

    summary().follow();
    ASSERT_TRUE(test::waitUntil([&] { return summaryIn() == rs(500); })) << summaryIn().paisas();
    settle();
    EXPECT_EQ(reads - before, 1) << "one read for what moved meanwhile";

    // Followed again with nothing moved: nothing to read.
    summary().unfollow();
    summary().follow();
    settle();
    EXPECT_EQ(reads - before, 1);
    summary().unfollow();
}

// A write the followed stores do not tell of (a voucher saved while the register was not made,
// rows written by another connection) is caught up when a screen follows again.
TEST_F(PartnershipLiveCashReadsTest, AWriteNoStoreToldOfIsReadWhenAScreenFollowsAgain)
{
    summary().follow();
    summary().unfollow();
    settle();
    const int before = reads;
    db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount) "
             "VALUES ('V1', ?, 'V-1', 'sales', ?, 'approved', 750)",
             {business, clock.now().date().toString(Qt::ISODate)});
    settle();
    EXPECT_EQ(reads - before, 0);
    summary().follow();
    ASSERT_TRUE(test::waitUntil([&] { return summaryIn() == rs(750); })) << summaryIn().paisas();
    settle();
    EXPECT_EQ(reads - before, 1);
    summary().unfollow();
}

} // namespace
} // namespace tv
