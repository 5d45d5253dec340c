/*
 * Checks the helpers that wait for coroutines and for background work: a group that is waited for
 * as a whole, a wait with a time limit, and work run on a thread pool. A gate holds a coroutine
 * back until the test releases it, which fixes the order of events without sleeping. Two of the
 * tests also look at who owns a result and on which thread it is freed.
 */
#include "core/utils/async.h"
#include "core/documents/report_background.h"
#include "support/test_app.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <atomic>
#include <memory>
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
    // The slow member stands between two that fail at once, so the group has both failures before
    // it has all its ends.
    group.push_back([](test::Gate* g, bool* done) -> QCoro::Task<> {
        co_await g->wait();
        *done = true;
    }(&gate, &slowDone));
    group.push_back([]() -> QCoro::Task<> { throw std::runtime_error("second"); co_return; }());
    std::optional<QString> failure;
    bool finished = false;
    // The group is moved into the coroutine's own parameter, which lives as long as the coroutine
    // does, and the outcome is written through pointers to locals of the test.
    auto all = [](std::vector<QCoro::Task<>> g, std::optional<QString>* f, bool* fin) -> QCoro::Task<> {
        try {
            co_await allSettled(std::move(g));
        } catch (const std::exception& e) {
            *f = QString::fromUtf8(e.what());
        }
        *fin = true;
    }(std::move(group), &failure, &finished);
    test::settle();
    // Both failures have been thrown by now, so a version that stopped at the first one would
    // already be finished.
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
    // An empty group has no member whose end could wake the waiter, so it must complete by itself.
    EXPECT_NO_THROW(test::run(allSettled({})));
}

// Notes the thread it is freed on.
struct FreedOn {
    explicit FreedOn(std::atomic<QThread*>* w) : where(w) {}
    // Without copies there is one object and one destructor run, so the thread noted is that of
    // the real release.
    FreedOn(const FreedOn&) = delete;
    FreedOn& operator=(const FreedOn&) = delete;
    ~FreedOn() { where->store(QThread::currentThread()); }
    std::atomic<QThread*>* where;
};

TEST_F(AsyncTest, AnAnswerThatCameTooLateIsFreedOffTheWaitingThread)
{
    using namespace std::chrono_literals;
    std::atomic<QThread*> freedOn = nullptr;
    test::Gate gate;
    auto late = [](test::Gate* g, std::atomic<QThread*>* where) -> QCoro::Task<std::shared_ptr<FreedOn>> {
        co_await g->wait();
        co_return std::make_shared<FreedOn>(where);
    }(&gate, &freedOn);
    // The gate is still closed when the 20 ms run out, so the wait gives nullopt while the
    // coroutine stays suspended.
    const std::optional<std::shared_ptr<FreedOn>> answer = test::run(withTimeout(std::move(late), 20ms));
    EXPECT_FALSE(answer.has_value());
    gate.release();
    // The result is made only after the release, and its destructor sets the pointer, perhaps on
    // another thread; hence the atomic and the polling.
    ASSERT_TRUE(test::waitUntil([&] { return freedOn.load() != nullptr; }));
    EXPECT_NE(freedOn.load(), QThread::currentThread());
}

TEST_F(AsyncTest, WorkDoneInTheBackgroundHandsItsResultOverWhole)
{
    auto work = [] { return std::make_shared<int>(42); };
    const std::shared_ptr<int> result = test::run(runInBackground(QThreadPool::globalInstance(), std::move(work)));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 42);
    // A copy kept by the finished future would be freed later on this thread.
    EXPECT_EQ(result.use_count(), 1);

    // The return type is written out because a body that only throws would be deduced as void.
    auto failing = []() -> int { throw std::runtime_error("no disk"); };
    EXPECT_THROW(test::run(runInBackground(QThreadPool::globalInstance(), std::move(failing))), std::runtime_error);
}

} // namespace
} // namespace tv
