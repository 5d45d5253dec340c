#include "core/utils/async.h"
#include "support/test_app.h"

#include <stdexcept>

namespace tv {
namespace {

using AsyncTest = test::AppTest;

TEST_F(AsyncTest, AllSettledWaitsForAllThenReportsTheFirstFailure)
{
    test::Gate gate;
    bool slowDone = false;
    std::vector<QCoro::Task<>> group;
    // Coroutines take what they use as parameters: a lambda's captures die with the lambda.
    group.push_back([]() -> QCoro::Task<> { throw std::runtime_error("first"); co_return; }());
    group.push_back([](test::Gate* g, bool* done) -> QCoro::Task<> {
        co_await g->wait();
        *done = true;
    }(&gate, &slowDone));
    group.push_back([]() -> QCoro::Task<> { throw std::runtime_error("second"); co_return; }());
    std::optional<QString> failure;
    bool finished = false;
    auto all = [](std::vector<QCoro::Task<>> g, std::optional<QString>* f, bool* fin) -> QCoro::Task<> {
        try {
            co_await allSettled(std::move(g));
        } catch (const std::exception& e) {
            *f = QString::fromUtf8(e.what());
        }
        *fin = true;
    }(std::move(group), &failure, &finished);
    test::settle();
    EXPECT_FALSE(finished) << "still waiting for the slow member";
    gate.release();
    test::settle();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(slowDone);
    EXPECT_EQ(failure, "first");
}

TEST_F(AsyncTest, AllSettledOfTasksThatSucceedOrOfNoneCompletes)
{
    int ran = 0;
    std::vector<QCoro::Task<>> group;
    for (int i = 0; i < 2; ++i)
        group.push_back([](int* r) -> QCoro::Task<> {
            ++*r;
            co_return;
        }(&ran));
    EXPECT_NO_THROW(test::run(allSettled(std::move(group))));
    EXPECT_EQ(ran, 2);
    EXPECT_NO_THROW(test::run(allSettled({})));
}

} // namespace
} // namespace tv
