#pragma once
// Runs the heavy part of a report (laying out and painting hundreds of pages) on a pool thread
// and resumes the awaiting coroutine on its own thread; a failure is rethrown there as it was thrown.
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace tv {

// One thread that lives as long as the process: the font caches it builds are never torn down
// while another thread still shares their faces.
QThreadPool* reportThreadPool();

// The same on a pool of the caller's choosing (the database work has a thread of its own).
template <typename F, typename R = std::invoke_result_t<F>>
    requires(!std::is_void_v<R>)
QCoro::Task<R> runInBackground(QThreadPool* pool, F work)
{
    struct Outcome {
        std::optional<R> value;
        std::exception_ptr error;
    };
    // The result is handed over in a slot of its own, not through the future: the future keeps
    // its copy until its watcher is deleted on this thread, so a result of tens of megabytes
    // (a parsed answer) would be freed here, a frame or more after the work ended.
    auto slot = std::make_shared<Outcome>();
    // Named, not temporaries of the co_await: g++ 12 may end those before the await resumes.
    auto job = [work = std::move(work), slot]() mutable {
        try {
            slot->value.emplace(work());
        } catch (...) {
            slot->error = std::current_exception();
        }
    };
    QFuture<void> future = QtConcurrent::run(pool, std::move(job));
    co_await future;
    Outcome outcome = std::move(*slot);
    slot.reset();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

template <typename F, typename R = std::invoke_result_t<F>>
    requires(!std::is_void_v<R>)
QCoro::Task<R> runInBackground(F work)
{
    return runInBackground(reportThreadPool(), std::move(work));
}

} // namespace tv
