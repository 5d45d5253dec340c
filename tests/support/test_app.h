#pragma once
// The per-test world: a fresh data folder (TALVORO_HOME), an application context in it and fresh
// fakes of every plugin. Tests that need a second device create a second AppContext.
#include "core/app_context.h"
#include "fake_plugins.h"
#include "wait_limit.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <optional>
#include <functional>
#include <memory>

namespace tv::test {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new context in the same data folder: what the next start of the app would see.
    void restartApp();

    QString home() const { return m_home->path(); }
    AppContext& context() { return *m_context; }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
};

// Spins the event loop until the predicate holds or the time runs out (real time).
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit);
// Drains posted events and deferred deletions.
void settle();

// Runs a task to completion on the event loop; its failure is rethrown here.
template <typename T>
T run(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<> t, std::exception_ptr* e) -> QCoro::Task<> {
            try {
                co_await t;
            } catch (...) {
                *e = std::current_exception();
            }
        }(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        auto value = QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr* e) -> QCoro::Task<std::optional<T>> {
            try {
                co_return co_await t;
            } catch (...) {
                *e = std::current_exception();
            }
            co_return std::nullopt;
        }(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}

} // namespace tv::test
