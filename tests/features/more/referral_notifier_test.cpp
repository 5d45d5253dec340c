// The referral store's own rules, with the backend's answers scripted: which codes it refuses
// before asking the backend and with what message, what it keeps of the backend's answer, and
// how it pages the history.
#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/services/app_reset_service.h"
#include "features/more/services/referral_service.h"
#include "features/more/state/referral_notifier.h"
#include "support/test_app.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QFuture>
#include <QtCore/QJsonObject>
#include <QtCore/QPromise>

namespace tv::more {
namespace {

using namespace test;

// The backend as a script: what each call answers, and the calls it was asked.
class ScriptedReferralService : public ReferralService {
public:
    using ReferralService::ReferralService;

    // Empty until a test sets stats, which plays a backend that has no figures to give.
    QCoro::Task<std::optional<ReferralStats>> getReferralStats() override
    {
        ++statsCalls;
        co_return stats;
    }
    // Serves a slice of a made-up history. With a total of 45 and pages of 20, offset 20 gives r20
    // to r39 and offset 40 gives r40 to r44; an offset at or past the total gives an empty page.
    QCoro::Task<ReferralHistoryPage> getReferralHistory(int offset) override
    {
        offsets << offset;
        ReferralHistoryPage page;
        // A failed call is scripted as a page with no records and a total of 0, the offset still
        // being noted.
        page.total = historyOk ? historyTotal : 0;
        if (!historyOk)
            co_return page;
        for (int i = offset; i < std::min(offset + kHistoryPageSize, historyTotal); ++i) {
            ReferralRecord r;
            r.id = QStringLiteral("r%1").arg(i);
            page.records << r;
        }
        co_return page;
    }
    QCoro::Task<ReferralApplyAnswer> applyReferralCode(QString code) override
    {
        // Noted before the wait, so a test can see what was sent while the answer is still held
        // back.
        appliedCodes << code;
        if (held)
            co_await held->future();
        co_return applyAnswer;
    }
    QCoro::Task<std::optional<QString>> getMyReferralCode() override
    {
        ++profileReads;
        co_return profileCode;
    }
    QString currentUserId() const override { return userId; }

    std::optional<ReferralStats> stats;
    std::optional<QString> profileCode;
    // Set: an apply waits until it is finished.
    std::shared_ptr<QPromise<void>> held;
    ReferralApplyAnswer applyAnswer;
    int historyTotal = 0;
    bool historyOk = true;
    QString userId = QStringLiteral("user-ali");
    int statsCalls = 0;
    int profileReads = 0;
    QList<int> offsets;
    QStringList appliedCodes;
};

// Builds the notifier by hand around the scripted backend, inside the test app's context, so the
// tests can steer the answers and count the calls.
class ReferralNotifierTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The notifier takes ownership of the service, and backend is only a borrowed pointer to
        // it, good until the notifier is reset.
        auto owned = std::make_unique<ScriptedReferralService>(context().service<BackendClient>());
        backend = owned.get();
        notifier = std::make_unique<ReferralNotifier>(context(), std::move(owned));
    }
    void TearDown() override
    {
        // The notifier goes first, while the context it was made with still stands; left to the
        // fixture's destructor it would outlive the base class's TearDown.
        notifier.reset();
        AppTest::TearDown();
    }
    // Figures that agree with each other: 1 pending and 2 rewarded make 3. The wallet holds 250
    // rupees and 50 paisas, so a rounding to whole rupees would show.
    static ReferralStats aliStats()
    {
        ReferralStats s;
        s.referralCode = QStringLiteral("TV9X3M");
        s.totalReferrals = 3;
        s.pendingReferrals = 1;
        s.rewardedReferrals = 2;
        s.totalEarned = Money::fromRupees(200);
        s.walletBalance = Money::fromPaisas(25050);
        return s;
    }

    ScriptedReferralService* backend = nullptr;
    std::unique_ptr<ReferralNotifier> notifier;
};

// Runs each typed code against a freshly loaded state and checks the answer, the message and what
// was sent.
TEST_F(ReferralNotifierTest, ApplyCodeRefusesBeforeAskingAndKeepsTheBackendsWord)
{
    struct Case {
        const char* name;
        QString typed;
        bool alreadyApplied;
        ReferralApplyAnswer answer;
        bool accepted;
        std::optional<QString> error;
        std::optional<QString> success;
        QStringList sent; // what reached the backend
    };
    // The three parts are whether the code was accepted, the backend's message on success and its
    // error.
    const ReferralApplyAnswer refusedByServer{false, std::nullopt, QStringLiteral("Invalid referral code")};
    const ReferralApplyAnswer networkDown{false, std::nullopt, ReferralService::kNetworkError};
    const ReferralApplyAnswer accepted{true, std::nullopt, std::nullopt};
    const ReferralApplyAnswer silentRefusal{false, std::nullopt, std::nullopt};
    // The four codes refused on the spot are paired with an accepting backend, so a check that let
    // one through would show as a success. " tv9x3m " is trimmed and put in upper case before it
    // is compared with the person's own TV9X3M. The shortest code sent has four characters, KHAL,
    // while ab1 stops at the format check.
    const Case cases[] = {
        {"empty", QStringLiteral("   "), false, accepted, false, QStringLiteral("Please enter a referral code"), {}, {}},
        {"three characters", QStringLiteral("ab1"), false, accepted, false, QStringLiteral("Invalid referral code format"), {}, {}},
        {"own code in lower case", QStringLiteral(" tv9x3m "), false, accepted, false, QStringLiteral("You cannot use your own referral code"), {}, {}},
        {"already applied", QStringLiteral("KHALID1"), true, accepted, false, QStringLiteral("You have already used a referral code"), {}, {}},
        {"server refusal", QStringLiteral("zz99"), false, refusedByServer, false, QStringLiteral("Invalid referral code"), {}, {"ZZ99"}},
        {"refusal without reason", QStringLiteral("ZZ99"), false, silentRefusal, false, QStringLiteral("Failed to apply referral code"), {}, {"ZZ99"}},
        {"network error", QStringLiteral("KHAL"), false, networkDown, false, QStringLiteral("Network error. Please try again."), {}, {"KHAL"}},
        {"accepted", QStringLiteral(" sara42 "), false, accepted, true, {}, QStringLiteral("Referral code applied successfully!"), {"SARA42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->stats = aliStats();
        backend->stats->hasAppliedCode = c.alreadyApplied;
        // The first load runs once per account, so without this reset the next case would keep the
        // hasAppliedCode of the one before.
        notifier->resetForAccount();
        run(notifier->loadReferralData());
        // Emptied for each case, so sent is compared only with what this code caused.
        backend->appliedCodes.clear();
        backend->applyAnswer = c.answer;

        EXPECT_EQ(run(notifier->applyCode(c.typed)), c.accepted);
        EXPECT_EQ(backend->appliedCodes, c.sent);
        EXPECT_EQ(notifier->state().errorMessage, c.error);
        EXPECT_EQ(notifier->state().successMessage, c.success);
        EXPECT_FALSE(notifier->state().isApplying);
        // A refusal must not mark the account as having used a code; only an earlier use or an
        // accepted code does.
        EXPECT_EQ(notifier->state().hasAppliedCode, c.alreadyApplied || c.accepted);
    }
}

// Holds the first apply open at the backend, tries a second one, then lets the first finish.
TEST_F(ReferralNotifierTest, ASecondApplyWhileOneRunsIsDroppedAndLeavesTheStateAlone)
{
    run(notifier->loadReferralData());
    backend->applyAnswer = {true, QStringLiteral("Welcome aboard"), std::nullopt};
    // Has to be in place before the apply starts, since the scripted backend looks at it once,
    // right after noting the code.
    backend->held = std::make_shared<QPromise<void>>();
    backend->held->start();
    std::optional<bool> first;
    // Takes the notifier and the result as parameters instead of capturing them: captures live in
    // the lambda object, while parameters are kept with the running coroutine.
    auto firstApply = [](ReferralNotifier& n, std::optional<bool>& out) -> QCoro::Task<> { out = co_await n.applyCode(QStringLiteral("abcd")); };
    // The task runs at once up to its first real wait, the held backend, so isApplying is already
    // true on the next line.
    QCoro::Task<> running = firstApply(*notifier, first);
    ASSERT_TRUE(notifier->state().isApplying);

    // Counting starts after the first apply has published its start, so a change seen here could
    // only come from the second.
    int changes = 0;
    QObject::connect(notifier.get(), &Notifier::changed, [&changes] { ++changes; });
    EXPECT_FALSE(run(notifier->applyCode(QStringLiteral("KHALID"))));
    EXPECT_EQ(changes, 0) << "the dropped apply publishes nothing";
    EXPECT_EQ(backend->appliedCodes, QStringList{"ABCD"}) << "a four-character code goes to the backend";

    // Lets the first apply go on; it may resume only from the event loop, so the test waits for
    // its result.
    backend->held->finish();
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
    EXPECT_TRUE(*first);
    EXPECT_EQ(notifier->state().successMessage, QStringLiteral("Welcome aboard"));
    EXPECT_FALSE(notifier->state().isApplying);
}

// With stats left empty, the code comes from the profile instead and the totals stay at 0.
TEST_F(ReferralNotifierTest, WithoutFiguresTheFirstLoadReadsTheCodeFromTheProfileAndLoadsOnce)
{
    backend->profileCode = QStringLiteral("TVAB12");
    run(notifier->loadReferralData());
    EXPECT_EQ(backend->profileReads, 1);
    EXPECT_EQ(notifier->state().myReferralCode, QStringLiteral("TVAB12"));
    EXPECT_EQ(notifier->state().totalReferrals, 0);
    EXPECT_TRUE(notifier->state().hasLoaded);
    EXPECT_FALSE(notifier->state().isLoading);

    // Figures are available now, but the load has already run for this account: the backend is not
    // asked again and the total stays 0.
    backend->stats = aliStats();
    run(notifier->loadReferralData());
    EXPECT_EQ(backend->statsCalls, 1) << "the first load runs once per account";
    EXPECT_EQ(notifier->state().totalReferrals, 0);
}

// Checks that amounts pass from the backend's answer to the state unrounded: 25050 paisas stay
// 25050.
TEST_F(ReferralNotifierTest, FiguresAreHeldToThePaisa)
{
    backend->stats = aliStats();
    run(notifier->loadReferralData());
    EXPECT_EQ(notifier->state().walletBalance, Money::fromPaisas(25050));
    EXPECT_EQ(notifier->state().totalEarned, Money::fromRupees(200));
    EXPECT_EQ(notifier->state().rewardedReferrals, 2);
    EXPECT_EQ(notifier->state().pendingReferrals, 1);
    EXPECT_EQ(notifier->state().myReferralCode, QStringLiteral("TV9X3M"));
}

// Walks through a good page, a failed one, a call that should ask nothing, and a refresh.
TEST_F(ReferralNotifierTest, AFailedHistoryPageKeepsWhatWasLoadedAndARefreshEmptiesIt)
{
    // 45 records make pages of 20, 20 and 5, so there is more to fetch after the first call.
    backend->historyTotal = 45;
    run(notifier->loadHistory());
    EXPECT_EQ(notifier->state().history.size(), 20);
    backend->historyOk = false;
    run(notifier->loadHistory());
    EXPECT_EQ(notifier->state().history.size(), 20) << "the loaded pages stay";
    EXPECT_EQ(notifier->state().historyTotal, 0);
    // The failed page left a total of 0 against 20 loaded records, so the list counts as complete
    // and the offsets stay at 0 and 20.
    run(notifier->loadHistory());
    EXPECT_EQ(backend->offsets, (QList<int>{0, 20})) << "with no total left, a plain call asks nothing";
    // A refresh starts over whatever the total says. The backend still fails, so the old records
    // go and none replace them.
    run(notifier->loadHistory(true));
    EXPECT_TRUE(notifier->state().history.isEmpty());
    EXPECT_FALSE(notifier->state().isLoadingHistory);
}

// Fills the state for one account, clears the app's data, then loads for another.
TEST_F(ReferralNotifierTest, ASignOutOrAnotherAccountEmptiesTheState)
{
    backend->stats = aliStats();
    backend->historyTotal = 3;
    run(notifier->loadReferralData());
    run(notifier->loadHistory(true));
    ASSERT_EQ(notifier->state().history.size(), 3);
    ASSERT_EQ(notifier->heldFor(), QStringLiteral("user-ali"));

    // The notifier is not called directly: clearing the app's data has to reach it and drop the
    // account it holds, the code, the figures and the history.
    context().service<AppResetService>().clearAllAppData();
    EXPECT_FALSE(notifier->heldFor().has_value());
    EXPECT_FALSE(notifier->state().myReferralCode.has_value());
    EXPECT_FALSE(notifier->state().hasLoaded);
    EXPECT_TRUE(notifier->state().history.isEmpty());
    EXPECT_EQ(notifier->state().walletBalance, Money());
    EXPECT_FALSE(notifier->state().hasAppliedCode);

    // The next account loads its own figures.
    backend->userId = QStringLiteral("user-sara");
    // The backend answers with a new code. It is read only because the clearing also took back
    // hasLoaded; otherwise the load would be skipped as already done.
    backend->stats->referralCode = QStringLiteral("TVSARA");
    run(notifier->loadReferralData());
    EXPECT_EQ(notifier->state().myReferralCode, QStringLiteral("TVSARA"));
    EXPECT_EQ(notifier->heldFor(), QStringLiteral("user-sara"));
}

} // namespace
} // namespace tv::more
