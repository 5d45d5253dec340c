#pragma once
// A read of the local books for the active business, published as a state: loading (with the
// last answer), the answer, or the read's failure. It reads on creation and again on every
// invalidate(); an answer overtaken by a newer invalidate() is dropped. One read runs at a time:
// invalidations while it runs (a burst of pulled rows, a sale's several tables) ask for one
// more read after it, not one each. Rows of its tables arriving from
// the backend read it again; the application reset (business switch, clearing all data) empties
// it and reads again, so it never shows another business's books. A notifier that can tell its
// answer still holds (answerHolds) gets it back at once after a switch's reset that left the
// same business active, in place of a read: an unlock resets every store without a switch.
//
// State is ListState<Record> or QueryState<T>: anything with a Value, a Status of loading, data
// and error, a static data(Value) and an error text.
#include "core/providers/query_outcome.h"

#include "core/app_context.h"
#include "core/providers/notifier.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace tv {

template <typename State>
class QueryNotifier : public StateNotifier<State> {
public:
    using Value = typename State::Value;
    // Called with the active business id, never an empty one: without a business the answer is
    // an empty Value.
    using Read = std::function<QCoro::Task<QueryOutcome<Value>>(QString businessId)>;

    QueryNotifier(AppContext& context, QString name, QStringList tables, Read read, QObject* parent = nullptr)
        : StateNotifier<State>({}, parent), m_context(context), m_read(std::move(read))
    {
        QPointer<QueryNotifier> self(this);
        AppResetService::FeatureStore store;
        store.name = std::move(name);
        store.resetState = [self] {
            if (self)
                self->forgetAndRead();
        };
        store.resetReads = true;
        store.signOutState = [self] {
            if (self)
                self->forgetAndRead(false);
        };
        store.tables = std::move(tables);
        store.load = [self] { return readAgain(self); };
        context.service<AppResetService>().registerStore(std::move(store), this);
        invalidate();
    }

    void invalidate()
    {
        const int generation = ++m_generation;
        State reading = this->state();
        reading.status = State::Status::loading;
        reading.error = std::nullopt;
        this->setState(std::move(reading));
        if (m_reading) {
            m_readAgain = true;
            return;
        }
        start(generation);
    }

protected:
    AppContext& context() const { return m_context; }
    // Whether a reload of the store's tables (a pull, a sale's vouchers) reads now; a notifier no
    // screen follows may pass it over and read when one does.
    virtual bool readWanted() const { return true; }
    virtual void readPassedOver() {}
    // Asked after a switch's reset left active the business the published answer was read for:
    // whether reading now would answer the same (nothing written, asked or passed over since).
    virtual bool answerHolds() const { return false; }

private:
    // The rows of the business or the data that was there are dropped at once, not kept beside
    // the loading state, so no screen shows them while the new books are read.
    // An answer of a business may be kept aside, never shown, until the read after the reset
    // knows which business is active.
    void forgetAndRead(bool mayKeep = true)
    {
        m_kept.reset();
        if (mayKeep && !m_answeredFor.isEmpty() && this->state().status == State::Status::data)
            m_kept = Kept{m_answeredFor, this->state()};
        m_answeredFor.clear();
        this->setState({});
        invalidate();
    }

    static QCoro::Task<> readAgain(QPointer<QueryNotifier> self)
    {
        if (self && self->readWanted())
            self->invalidate();
        else if (self)
            self->readPassedOver();
        co_return;
    }

    static bool current(const QPointer<QueryNotifier>& self, int generation) { return self && self->m_generation == generation; }

    void start(int generation)
    {
        m_reading = true;
        m_readAgain = false;
        startDetached(run(QPointer<QueryNotifier>(this), generation));
    }

    static QCoro::Task<> run(QPointer<QueryNotifier> self, int generation)
    {
        co_await compute(self, generation);
        if (!self)
            co_return;
        self->m_reading = false;
        if (self->m_readAgain)
            self->start(self->m_generation);
    }

    static QCoro::Task<> compute(QPointer<QueryNotifier> self, int generation)
    {
        AppContext& context = self->m_context;
        const Read read = self->m_read;
        try {
            const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
            if (!current(self, generation))
                co_return;
            if (business.isEmpty()) {
                self->setState(State::data(Value{}));
                co_return;
            }
            if (std::optional<Kept> kept = std::exchange(self->m_kept, std::nullopt); kept && kept->business == business && self->answerHolds()) {
                self->m_answeredFor = business;
                self->setState(std::move(kept->answer));
                co_return;
            }
            QueryOutcome<Value> answer = co_await read(business);
            if (!current(self, generation))
                co_return;
            if (answer.ok()) {
                self->m_answeredFor = business;
                self->setState(State::data(std::move(*answer.value)));
            } else
                self->fail(answer.error);
        } catch (...) {
            if (current(self, generation))
                self->fail(error_hooks::currentExceptionText());
        }
    }

    void fail(const QString& why)
    {
        State failed = this->state();
        failed.status = State::Status::error;
        failed.error = why;
        this->setState(std::move(failed));
    }

    struct Kept {
        QString business;
        State answer;
    };

    AppContext& m_context;
    Read m_read;
    // The business of the answer published, while it is published.
    QString m_answeredFor;
    std::optional<Kept> m_kept;
    int m_generation = 0;
    bool m_reading = false;
    bool m_readAgain = false;
};

} // namespace tv
