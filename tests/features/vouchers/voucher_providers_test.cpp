// The voucher providers: the register's list follows its filter cells, every read belongs to
// the active business, and a business switch or a reset of all data reads the books afresh.
#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/state/voucher_report_providers.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Business ids are UUIDs; anything else is never taken as the active business.
const QString kProvidersShop = QStringLiteral("6f1c2a8e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");
const QString kShopA = QStringLiteral("11111111-2222-4333-8444-555555555555");
const QString kShopB = QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
// Nine hours after the 09:00 that receipt() stamps on its vouchers, so they fall on the clock's
// own day and a day book asked for kNow finds them.
const QDateTime kNow(QDate(2025, 12, 10), QTime(18, 0));
// The end is the midnight that opens 31 December, not the one that closes it; a range's last day
// is expected to count whole, as the filter test checks.
const VoucherDateRange kDecember{QDateTime(QDate(2025, 12, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(0, 0))};

// Runs the voucher providers inside a test app whose clock is fixed. Vouchers are written through
// the repository, and the providers are then read through settled() or listed(), which wait for
// the read in flight. Saving does not refresh a list that has already been read, so a test must
// invalidate it, report the change or switch business before it expects new rows.
class VoucherProvidersTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        Clock::setInstance(&clock);
    }
    void TearDown() override
    {
        // The clock is a member of this fixture, so the global pointer to it has to be dropped
        // before the fixture is destroyed.
        Clock::setInstance(nullptr);
        test::AppTest::TearDown();
    }

    ProviderScope& scope() { return context().scope(); }

    // Asks for no provider reset, unlike switchTo(), so the tests call it before their first read.
    void activate(const QString& business) { test::run(context().service<BusinessService>().setActiveBusinessId(business)); }

    // The id is set before the reset, so that reads started by the reset already belong to the new
    // business.
    void switchTo(const QString& business)
    {
        activate(business);
        context().service<AppResetService>().resetAllProvidersForBusinessSwitch();
    }

    // A cash receipt of the business, approved unless said otherwise.
    void receipt(const QString& business, const QString& number, const QString& status = VoucherModel::kApproved)
    {
        VoucherModel v;
        v.businessId = business;
        v.voucherNumber = number;
        v.voucherType = VoucherType::receipt;
        // Every receipt carries this same moment whatever its number, so the tests tell vouchers
        // apart by number alone; "RV-OLD" is no older than the others.
        v.voucherDate = QDateTime(QDate(2025, 12, 10), QTime(9, 0));
        v.status = status;
        v.partyType = "customer";
        v.partyId = "c1";
        v.partyName = "Ali";
        v.accountId = "cash_in_hand";
        v.accountName = "Cash in Hand";
        v.totalAmount = test::rs(100);
        const VoucherSaveOutcome saved = test::run(context().service<VoucherRepository>().saveVoucher(v));
        // A fatal assertion leaves only this helper, not the calling test, which goes on without
        // the voucher.
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    }

    // The value once the read in flight has answered.
    template <typename Record>
    QList<Record> settled(VoucherQueryNotifier<Record>& n)
    {
        // Returns at once when no read is under way, so the value may be a cached one.
        EXPECT_TRUE(test::waitUntil([&n] { return !n.state().isLoading(); }));
        // An error state fails the test here, which is why the failed-read test waits on its own
        // once it has spoiled the data.
        EXPECT_FALSE(n.state().error) << n.state().error.value_or(QString()).toStdString();
        // A list that is not there also comes back as empty, so emptiness alone does not prove
        // that a read succeeded.
        return n.state().listOrEmpty();
    }

    QStringList listed()
    {
        QStringList numbers;
        for (const VoucherModel& v : settled(vouchersListProvider(scope())))
            numbers << v.voucherNumber;
        return numbers;
    }

    // Vouchers of one moment come in no particular order.
    QStringList sortedListed()
    {
        QStringList numbers = listed();
        numbers.sort();
        return numbers;
    }

    test::FakeClock clock{kNow};
};

TEST_F(VoucherProvidersTest, ABusinessWithoutVouchersHasAnEmptyListAndEmptyBooks)
{
    // Another business's voucher; the one made active at start has none.
    receipt(kProvidersShop, "RV-1");
    EXPECT_TRUE(listed().isEmpty());
    // Tells a read that found nothing from one that never delivered a list, since listed() is
    // empty in both cases.
    EXPECT_TRUE(vouchersListProvider(scope()).state().loaded());
    EXPECT_TRUE(settled(trialBalanceReportProvider(scope())).isEmpty());
    EXPECT_TRUE(settled(dayBookReportProvider(scope(), kNow)).isEmpty());
    EXPECT_TRUE(settled(cashBookReportProvider(scope(), kDecember)).isEmpty());
    EXPECT_TRUE(settled(bankBookReportProvider(scope(), kDecember)).isEmpty());
}

// The status, search and type cells are each put back before the next one is set, so every count
// reflects a single filter.
TEST_F(VoucherProvidersTest, TheListFollowsEachFilterCell)
{
    activate(kProvidersShop);
    receipt(kProvidersShop, "RV-1");
    receipt(kProvidersShop, "RV-DRAFT", VoucherModel::kDraft);
    receipt(kProvidersShop, "RV-OLD");
    EXPECT_EQ(listed().size(), 3);

    voucherFilterStatusProvider(scope()).setState(QStringLiteral("draft"));
    EXPECT_EQ(listed(), QStringList{"RV-DRAFT"});
    voucherFilterStatusProvider(scope()).setState(std::nullopt);
    EXPECT_EQ(listed().size(), 3) << "every status again";

    // Lower-case text has to find "RV-OLD", so the search ignores case.
    voucherSearchQueryProvider(scope()).setState(QStringLiteral("old"));
    EXPECT_EQ(listed(), QStringList{"RV-OLD"});
    voucherSearchQueryProvider(scope()).setState(QString());

    // All three vouchers are receipts, so another type must leave nothing.
    voucherFilterTypeProvider(scope()).setState(VoucherType::payment);
    EXPECT_TRUE(listed().isEmpty());
    voucherFilterTypeProvider(scope()).setState(std::nullopt);

    // Starts the day after the vouchers' date and so excludes them all.
    voucherFilterDateRangeProvider(scope()).setState(VoucherDateRange{QDateTime(QDate(2025, 12, 11), QTime(0, 0)), kDecember.end});
    EXPECT_TRUE(listed().isEmpty());
    // The end is 10 December at 00:00 while the vouchers are stamped 09:00 that day. A plain
    // comparison of moments would drop all three; they stay only if the end is taken as a day.
    voucherFilterDateRangeProvider(scope()).setState(VoucherDateRange{kDecember.start, QDateTime(QDate(2025, 12, 10), QTime(0, 0))});
    EXPECT_EQ(listed().size(), 3) << "the range's last day counts whole";
}

TEST_F(VoucherProvidersTest, AnInvalidatedListAndTrialBalanceShowTheNewVoucher)
{
    activate(kProvidersShop);
    // Both providers are read while the books are empty, so that there is a cached result for the
    // later steps to replace.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(settled(trialBalanceReportProvider(scope())).isEmpty());

    receipt(kProvidersShop, "RV-1");
    EXPECT_TRUE(listed().isEmpty()) << "cached until invalidated";
    vouchersListProvider(scope()).invalidate();
    trialBalanceReportProvider(scope()).invalidate();
    EXPECT_EQ(listed(), QStringList{"RV-1"});
    const QList<TrialBalanceRow> rows = settled(trialBalanceReportProvider(scope()));
    // One receipt touches two accounts, the party and the cash account. The party's row comes
    // first, and the second row holds the debit of 100 rupees.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].accountName, "Ali");
    EXPECT_EQ(rows[1].totalDebit, test::rs(100));
}

TEST_F(VoucherProvidersTest, TheRegisterReadsOnePageAtATime)
{
    activate(kProvidersShop);
    // Two more than a page holds, so the second page is only partly filled and its size shows
    // where the split falls.
    const int count = VouchersListNotifier::kPage + 2;
    for (int i = 0; i < count; ++i)
        receipt(kProvidersShop, QStringLiteral("RV-%1").arg(i, 3, 10, QLatin1Char('0')));
    vouchersListProvider(scope()).invalidate();
    EXPECT_EQ(listed().size(), VouchersListNotifier::kPage);

    voucherRegisterPageProvider(scope()).setState(1);
    EXPECT_EQ(listed().size(), 2) << "the rest on the next page";
    // Every voucher here is approved, so the filter removes none. The return to page 0 therefore
    // comes from the change of filter, and the first page is full again.
    voucherFilterStatusProvider(scope()).setState(QStringLiteral("approved"));
    EXPECT_EQ(voucherRegisterPageProvider(scope()).state(), 0) << "another filter starts at the first page";
    EXPECT_EQ(listed().size(), VouchersListNotifier::kPage);
}

// Covers both answers to voucherRegisterChanged(): without a listener the list is marked stale and
// keeps its rows until showing() is called, while with a listener it starts reading straight away.
TEST_F(VoucherProvidersTest, ABookedVoucherReadsTheRegisterAgainOnlyWhileItIsShown)
{
    activate(kProvidersShop);
    receipt(kProvidersShop, "RV-1");
    auto& list = vouchersListProvider(scope());
    EXPECT_EQ(listed(), QStringList{"RV-1"});

    // Nobody watches the register: it is only marked.
    receipt(kProvidersShop, "RV-2");
    voucherRegisterChanged(scope());
    EXPECT_FALSE(list.state().isLoading());
    EXPECT_TRUE(list.isStale());
    // Reading the state does not refresh a stale list, so RV-2 is still absent here.
    EXPECT_EQ(listed(), QStringList{"RV-1"});
    // Starts the read that was put off and clears the stale mark in the same call.
    list.showing();
    EXPECT_FALSE(list.isStale());
    EXPECT_EQ(sortedListed(), (QStringList{"RV-1", "RV-2"})) << "shown again, it reads what changed";
    list.showing();
    EXPECT_FALSE(list.state().isLoading()) << "a fresh register is not read again";

    // On screen, it reads its page at once.
    QObject screen;
    // The slot does nothing; the connection itself is what makes the list count as watched. With
    // screen as its context, it ends when screen goes out of scope.
    QObject::connect(&list, &Notifier::changed, &screen, [] {});
    receipt(kProvidersShop, "RV-3");
    voucherRegisterChanged(scope());
    // Checked before anything waits, so it shows that the read began within the call above.
    EXPECT_TRUE(list.state().isLoading());
    EXPECT_FALSE(list.isStale());
    EXPECT_EQ(sortedListed(), (QStringList{"RV-1", "RV-2", "RV-3"}));
}

TEST_F(VoucherProvidersTest, ABusinessSwitchShowsTheNewBusinesssVouchersAndBooks)
{
    receipt(kShopA, "RV-A");
    receipt(kShopB, "RV-B");
    activate(kShopA);
    EXPECT_EQ(listed(), QStringList{"RV-A"});
    // receipt() sets no id, so the stored one is taken from the listed row.
    const QString idOfA = settled(vouchersListProvider(scope())).first().id;
    // This reference and the two below are used again after the switch and after the clear, so the
    // reset has to refresh these notifiers in place rather than replace them.
    auto& single = singleVoucherProvider(scope(), idOfA);
    EXPECT_TRUE(test::waitUntil([&single] { return single.state().loaded(); }));
    ASSERT_TRUE(single.voucher());
    auto& day = dayBookReportProvider(scope(), kNow);
    auto& cash = cashBookReportProvider(scope(), kDecember);
    EXPECT_EQ(settled(day).first().voucher.voucherNumber, "RV-A");
    EXPECT_EQ(settled(cash).first().voucherNumber, "RV-A");
    EXPECT_EQ(settled(trialBalanceReportProvider(scope())).size(), 2);

    switchTo(kShopB);
    // Shop-a's rows are dropped at once; shop-b's may already be read when the switch returns.
    const auto& listNow = vouchersListProvider(scope()).state().list;
    // Three outcomes are allowed because the read may or may not have finished: no list, an empty
    // list, or shop-b's rows.
    EXPECT_TRUE(!listNow || listNow->isEmpty() || listNow->first().voucherNumber == "RV-B")
        << "shop-a's vouchers are not kept while shop-b's load";
    const auto& dayNow = day.state().list;
    EXPECT_TRUE(!dayNow || dayNow->isEmpty() || dayNow->first().voucher.voucherNumber == "RV-B");
    EXPECT_EQ(listed(), QStringList{"RV-B"});
    EXPECT_EQ(settled(day).first().voucher.voucherNumber, "RV-B");
    EXPECT_EQ(settled(cash).first().voucherNumber, "RV-B");
    EXPECT_TRUE(settled(bankBookReportProvider(scope(), kDecember)).isEmpty());
    // The provider still asks for the id of shop-a's voucher. Its read must complete under shop-b
    // and find nothing, so loaded() is awaited before the voucher is checked.
    EXPECT_TRUE(test::waitUntil([&single] { return single.state().loaded(); }));
    EXPECT_FALSE(single.voucher()) << "shop-a's voucher is not shown in shop-b";

    // Clearing all data reads every book again: none keeps shop-b's vouchers. (Whether a read is
    // still under way when the clear returns depends on how fast the worker is.)
    settled(trialBalanceReportProvider(scope()));
    // The trial balance was read once more just above, so it holds shop-b's rows, as the list, day
    // book and cash book already do. Each one then has something to lose.
    context().service<AppResetService>().clearAllAppData();
    EXPECT_EQ(listed(), QStringList());
    EXPECT_TRUE(settled(trialBalanceReportProvider(scope())).isEmpty());
    EXPECT_TRUE(settled(day).isEmpty());
    EXPECT_TRUE(settled(cash).isEmpty());
}

TEST_F(VoucherProvidersTest, AFailedReadBecomesTheErrorStateWithTheLastList)
{
    activate(kProvidersShop);
    receipt(kProvidersShop, "RV-1");
    EXPECT_EQ(listed(), QStringList{"RV-1"});
    auto& c = *test::run(context().service<OfflineDatabase>().database());
    // Goes past the repository to store text where an amount belongs. The strict reading of
    // amounts refuses text, so the next read of the register fails.
    c.run("UPDATE vouchers SET total_amount = 'plenty'");
    auto& list = vouchersListProvider(scope());
    list.invalidate();
    // settled() would report the expected error as a failure, so the wait is written out here.
    EXPECT_TRUE(test::waitUntil([&list] { return !list.state().isLoading(); }));
    EXPECT_EQ(list.state().status, ListState<VoucherModel>::Status::error);
    // Only the opening words are compared, because the rest depends on the cause.
    EXPECT_TRUE(list.state().error.value_or(QString()).startsWith("The vouchers could not be read: "))
        << list.state().error.value_or(QString()).toStdString();
    EXPECT_EQ(list.state().listOrEmpty().size(), 1) << "the last list stays beside the error";
}

} // namespace
} // namespace tv
