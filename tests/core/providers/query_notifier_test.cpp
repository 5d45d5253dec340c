// The query notifier: a burst of invalidations while a read runs asks for one more read, not one
// each, and only an answer no invalidation overtook is shown.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "support/test_app.h"

#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>

namespace tv {
namespace {

const QString kShop = QStringLiteral("6f1c2a8e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");

// Holds every read until it is opened; each read answers the number of reads begun so far.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

class QueryNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        test::run(context().service<BusinessService>().setActiveBusinessId(kShop));
    }

    std::unique_ptr<QueryNotifier<QueryState<int>>> make()
    {
        auto read = [this](QString) -> QCoro::Task<QueryOutcome<int>> {
            const int mine = ++begun;
            co_await qCoro(&gate, &Gate::opened);
            co_return QueryOutcome<int>{mine, {}};
        };
        return std::make_unique<QueryNotifier<QueryState<int>>>(context(), QStringLiteral("test"), QStringList{QStringLiteral("customers")}, read);
    }

    // Lets the reads in flight answer and waits until the notifier has nothing left to read.
    void openUntilSettled(QueryNotifier<QueryState<int>>& n)
    {
        ASSERT_TRUE(test::waitUntil([&] {
            gate.opened();
            return n.state().loaded();
        }));
    }

    Gate gate;
    int begun = 0;
};

TEST_F(QueryNotifierTest, InvalidationsDuringAReadAskForOneMoreRead)
{
    auto n = make();
    ASSERT_TRUE(test::waitUntil([&] { return begun == 1; }));
    for (int i = 0; i < 10; ++i)
        n->invalidate();
    EXPECT_TRUE(n->state().isLoading());
    openUntilSettled(*n);
    EXPECT_EQ(begun, 2) << "the ten invalidations came while the first read ran";
    EXPECT_EQ(n->state().value, 2) << "the first read's answer was overtaken";
}

TEST_F(QueryNotifierTest, AnInvalidationAfterTheAnswerReadsAgain)
{
    auto n = make();
    openUntilSettled(*n);
    EXPECT_EQ(n->state().value, 1);
    n->invalidate();
    EXPECT_TRUE(n->state().isLoading());
    EXPECT_EQ(n->state().value, 1) << "the last answer stays while reading again";
    openUntilSettled(*n);
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(n->state().value, 2);
}

// A reload resets the notifier, which reads the active business at once: the reload's own loads
// ask no second read, which would overtake the first and leave the state loading for two reads.
// Rows arriving afterwards still read again.
TEST_F(QueryNotifierTest, AReloadReadsOnceAndRowsArrivingAfterItReadAgain)
{
    auto n = make();
    openUntilSettled(*n);
    ASSERT_EQ(begun, 1);
    test::run(AppResetService::instance().reloadAllAppData());
    EXPECT_FALSE(n->state().value) << "the reset forgets the last answer";
    openUntilSettled(*n);
    EXPECT_EQ(begun, 2) << "one read for the reload";
    EXPECT_EQ(n->state().value, 2);

    AppResetService::instance().reloadShowing({QStringLiteral("customers")});
    EXPECT_TRUE(n->state().isLoading());
    openUntilSettled(*n);
    EXPECT_EQ(begun, 3);
    EXPECT_EQ(n->state().value, 3);
}

} // namespace
} // namespace tv

#include "query_notifier_test.moc"
