#include "async.h"

namespace tv {

namespace detail {
QCoro::Task<> runDetached(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
        error_hooks::platformError(error_hooks::currentExceptionText());
    }
}
} // namespace detail

void startDetached(QCoro::Task<> task)
{
    // The wrapper's frame owns the task and lives until it completes.
    [[maybe_unused]] auto wrapper = detail::runDetached(std::move(task));
}

QCoro::Task<bool> finishesWithin(QCoro::Task<> task, std::chrono::milliseconds limit)
{
    auto marked = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await t;
        co_return true;
    }(std::move(task));
    const auto finished = co_await withTimeout(std::move(marked), limit);
    co_return finished.has_value();
}

QCoro::Task<> allSettled(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace tv

#include "moc_async.cpp"
