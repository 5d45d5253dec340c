#pragma once
// A report figure the test answers itself, read on the database worker like the providers' own:
// a screen handed its notifier shows what the test holds. Its reads can be held (the figure stays
// loading) and made to fail.
#include "features/reports/state/report_query_notifier.h"
#include "features/reports/state/report_tables.h"

#include <QtCore/QMutex>

#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tv::test {

template <typename T>
class FedReportFigure {
public:
    // held: the reads wait from the first one on, until release().
    FedReportFigure(ProviderScope& scope, T value, bool held = false) : m_shared(std::make_shared<Shared>())
    {
        m_shared->value = std::move(value);
        if (held)
            hold();
        std::shared_ptr<Shared> shared = m_shared;
        m_notifier = std::make_unique<ReportQueryNotifier<T>>(scope, QStringLiteral("Fed figure"), QStringLiteral("The figure could not be read"),
                                                              reportBookTables(), [shared](SqliteConnection&, const QString&) { return shared->read(); });
    }
    ~FedReportFigure() { release(); }

    // The next read answers this.
    void answer(T value)
    {
        {
            QMutexLocker hold(&m_shared->lock);
            m_shared->value = std::move(value);
            m_shared->failure.reset();
        }
        m_notifier->readSoon();
    }
    void fail(const QString& why)
    {
        {
            QMutexLocker hold(&m_shared->lock);
            m_shared->failure = why;
        }
        m_notifier->readSoon();
    }
    // Reads wait until release(): the figure stays loading.
    void hold()
    {
        QMutexLocker lock(&m_shared->lock);
        m_shared->gate = std::make_shared<std::promise<void>>();
        m_shared->opened = m_shared->gate->get_future().share();
    }
    void release()
    {
        QMutexLocker lock(&m_shared->lock);
        if (m_shared->gate) {
            m_shared->gate->set_value();
            m_shared->gate.reset();
        }
    }
    ReportQueryNotifier<T>& notifier() const { return *m_notifier; }

private:
    struct Shared {
        QMutex lock;
        T value{};
        std::optional<QString> failure;
        std::shared_ptr<std::promise<void>> gate;
        std::shared_future<void> opened;
        T read()
        {
            std::shared_future<void> wait;
            {
                QMutexLocker hold(&lock);
                wait = opened;
            }
            if (wait.valid())
                wait.wait();
            QMutexLocker hold(&lock);
            if (failure)
                throw std::runtime_error(failure->toStdString());
            return value;
        }
    };
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<ReportQueryNotifier<T>> m_notifier;
};

} // namespace tv::test
