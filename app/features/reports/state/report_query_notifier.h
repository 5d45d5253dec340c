#pragma once
// A figure or list of the reports, read from the books by SQL on the database worker for the
// active business: loading (with the last answer), the answer, or the read's failure, never a
// zero standing in for a figure not read yet.
//
// It follows every store of the scope (ScopeWriteWatch) and the backend's rows of its tables. A
// report nobody watches (no slot on changed()) reads nothing on a write: it is marked stale and
// reads again as soon as a screen connects to it, so the ranges and periods once looked at cost
// nothing while they are not shown.
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "core/providers/scope_write_watch.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

namespace tv {

template <typename T>
class ReportQueryNotifier : public QueryNotifier<QueryState<T>> {
public:
    using Base = QueryNotifier<QueryState<T>>;
    // Runs on the worker with its own connection; throws SqliteError (or any std::exception) on
    // a read that failed. Called again for every read, so a period takes the clock anew.
    using Read = std::function<T(SqliteConnection&, const QString& businessId)>;

    // `what` names the read in the log; `failure` is what a failed read says.
    ReportQueryNotifier(ProviderScope& scope, QString what, QString failure, QStringList tables, Read read, QObject* parent = nullptr)
        : ReportQueryNotifier(scope, std::make_shared<Hooks>(Hooks{std::move(what), std::move(failure), std::move(read), {}}), std::move(tables),
                              parent)
    {
    }

    // Reads again once the event loop turns: a burst of changes is read once.
    void readSoon()
    {
        if (!m_soon.isActive())
            m_soon.start();
    }
    // Runs on the worker before each read (tests hold the worker there).
    void setBeforeRead(std::function<void()> hook) { m_hooks->beforeRead = std::move(hook); }
    bool isStale() const { return m_stale; }

protected:
    bool readWanted() const override { return watched(); }
    void readPassedOver() override { m_stale = true; }

    void connectNotify(const QMetaMethod& signal) override
    {
        Base::connectNotify(signal);
        if (m_stale && signal == QMetaMethod::fromSignal(&Notifier::changed)) {
            m_stale = false;
            readSoon();
        }
    }

private:
    struct Hooks {
        QString what;
        QString failure;
        Read read;
        std::function<void()> beforeRead;
    };

    ReportQueryNotifier(ProviderScope& scope, std::shared_ptr<Hooks> hooks, QStringList tables, QObject* parent)
        : Base(scope.context(), hooks->what, std::move(tables),
               [&context = scope.context(), hooks](QString businessId) -> QCoro::Task<QueryOutcome<T>> {
                   return readOnWorker(context, hooks, std::move(businessId));
               },
               parent),
          m_hooks(std::move(hooks))
    {
        m_soon.setSingleShot(true);
        m_soon.setInterval(0);
        QObject::connect(&m_soon, &QTimer::timeout, this, [this] { this->invalidate(); });
        m_writes = new ScopeWriteWatch(scope, this, [this] {
            if (watched())
                readSoon();
            else
                m_stale = true;
        });
        QObject::connect(this, &Notifier::changed, this, [this] {
            if (this->state().isLoading())
                m_writes->mark();
        });
        // The read the base's constructor started began before the watch: it counts as read.
        m_writes->mark();
    }

    static QCoro::Task<QueryOutcome<T>> readOnWorker(AppContext& context, std::shared_ptr<Hooks> hooks, QString businessId)
    {
        std::function<T(SqliteConnection&)> job = [hooks, businessId](SqliteConnection& c) {
            if (hooks->beforeRead)
                hooks->beforeRead();
            return hooks->read(c, businessId);
        };
        return worker_read::onWorker<T>(context, hooks->what, hooks->failure, std::move(job));
    }

    bool watched() const { return this->isSignalConnected(QMetaMethod::fromSignal(&Notifier::changed)); }

    std::shared_ptr<Hooks> m_hooks;
    ScopeWriteWatch* m_writes = nullptr;
    QTimer m_soon;
    bool m_stale = false;
};

} // namespace tv
