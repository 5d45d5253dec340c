#pragma once
// How asynchronous work is started and bounded: a task started without waiting logs its failure
// through the platform-error hook; a bounded wait gives up after its limit and the task runs on.
#include "clock.h"
#include "context_alive.h"
#include "error_hooks.h"
#include "release_on_pool.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace tv {

namespace detail {
QCoro::Task<> runDetached(QCoro::Task<> task);

class Settled : public QObject {
    Q_OBJECT
public:
    bool done = false;
    void settle()
    {
        if (done)
            return;
        done = true;
        emit settled();
    }
signals:
    void settled();
};

template <typename T>
struct TimeoutState : Settled {
    std::optional<T> value;
    std::exception_ptr error;
    bool timedOut = false;
};

template <typename T>
QCoro::Task<> feed(QCoro::Task<T> task, std::shared_ptr<TimeoutState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            auto v = co_await task;
            if (!state->done)
                state->value = std::move(v);
            else
                // Nobody waits any more: a late answer of many rows is freed off this thread.
                releaseOnPool(std::move(v));
        }
    } catch (...) {
        if (!state->done)
            state->error = std::current_exception();
    }
    state->settle();
}
} // namespace detail

// Starts the task and forgets it; a failure reaches the platform-error hook.
void startDetached(QCoro::Task<> task);

template <typename T>
void startDetached(QCoro::Task<T> task)
{
    startDetached([](QCoro::Task<T> t) -> QCoro::Task<> { co_await t; }(std::move(task)));
}

// The task's value, or nothing when it did not finish within the limit. A failure before the
// limit is rethrown to the caller.
// The wait ends with the context of `alive` (a service passes its own, whichever is current).
template <typename T>
    requires(!std::is_void_v<T>)
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit, ContextAlive alive)
{
    auto state = std::make_shared<detail::TimeoutState<T>>();
    startDetached(detail::feed<T>(std::move(task), state));
    if (!state->done) {
        std::weak_ptr<detail::TimeoutState<T>> weak = state;
        Clock::instance().schedule(limit, state.get(), [weak] {
            if (auto s = weak.lock(); s && !s->done) {
                s->timedOut = true;
                s->settle();
            }
        });
        co_await qCoro(state.get(), &detail::Settled::settled);
        alive.check();
    }
    if (state->error)
        std::rethrow_exception(state->error);
    co_return state->timedOut ? std::nullopt : std::move(state->value);
}

// The same, ending with the context that is current when the wait starts.
template <typename T>
    requires(!std::is_void_v<T>)
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    return withTimeout(std::move(task), limit, ContextAlive::take());
}

// true when the task finished within the limit; a failure before the limit is rethrown.
QCoro::Task<bool> finishesWithin(QCoro::Task<> task, std::chrono::milliseconds limit);

// Waits for every task; then rethrows the first failure, if any.
QCoro::Task<> allSettled(std::vector<QCoro::Task<>> tasks);

} // namespace tv
