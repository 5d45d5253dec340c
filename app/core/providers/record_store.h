#pragma once
// The store of one synced table's records in the active business, on which each feature declares
// its store. It loads the list local-first with the backend's rows merged in, and runs the one
// sequence every add, edit and delete follows: the device's right, the business, the local row
// with its queued change, the published list only once the row is stored (read back from the
// table, never from a copy taken before a wait), the push nudge, and the outcome for the screen.
// A feature gives its table, its record's row conversion and only its own steps (an opening
// balance, a cash mirror, a recycle-bin copy).
//
// The published state is a ListState unless the feature keeps a shape of its own, which then
// offers `static State data(QList<Record>)`, `QList<Record> listOrEmpty() const` and
// `bool loaded() const` (a list has been published since the last reset).
#include "core/app_context.h"
#include "core/providers/list_state.h"
#include "core/providers/mirrored_pictures.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_store_steps.h"
#include "core/providers/record_table.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>
#include <utility>

namespace tv {

template <typename Record, typename StoreState = ListState<Record>>
class RecordStore : public StateNotifier<StoreState> {
public:
    using State = StoreState;

    // What a refusal says unless the store's table names its own.
    static inline const QString kAddRefused = QStringLiteral("Permission denied: This device does not have Add permission.");
    static inline const QString kEditRefused = QStringLiteral("Permission denied: This device does not have Edit permission.");
    static inline const QString kDeleteRefused = QStringLiteral("Permission denied: This device does not have Delete permission.");
    // Said instead of the table's "not saved" when the local file could not grow.
    static inline const QString kDiskFull = QStringLiteral("The disk is full: this entry was not saved");

    RecordStore(AppContext& context, RecordTable table, QObject* parent = nullptr)
        : StateNotifier<State>(State{}, parent), m_context(context), m_table(std::move(table))
    {
    }

    const RecordTable& table() const { return m_table; }
    AppContext& context() const { return m_context; }

    // What the last add, edit or delete came to.
    const StoreOutcome& lastOutcome() const { return m_outcome; }
    // Its reason when it did not happen; none after one that did.
    std::optional<QString> lastError() const { return m_outcome.ok() ? std::nullopt : std::optional<QString>(m_outcome.reason); }

    std::optional<Record> record(const QString& id) const
    {
        // Walked as const: a non-const walk of the list shared with the state would copy it whole.
        const QList<Record> list = this->state().listOrEmpty();
        for (const Record& r : list)
            if (r.id == id)
                return r;
        return std::nullopt;
    }

    virtual ~RecordStore() = default;

    // Back to loading (a business switch, a sign-out): whatever is in flight publishes nothing.
    virtual void resetState()
    {
        ++m_generation;
        this->setState(State{});
    }

    // Emptied on a business switch and a sign-out and loaded again afterwards; reloaded when rows
    // of its table arrive from another counter; a record another counter deleted leaves the list.
    void joinAppReset()
    {
        record_store_steps::joinAppReset(m_context, m_table.name, this, [this] { resetState(); }, [this] { return load(); });
        record_store_steps::onDeletedElsewhere(m_context, m_table.name, this, [this](const QString& id) { dropFromList(id); });
    }

    // Never fails to its caller; always ends with a list, possibly empty.
    virtual QCoro::Task<> load()
    {
        const Guard guard = this->guard();
        try {
            QCoro::Task<QString> asking = record_store_steps::business(m_context);
            const QString business = co_await asking;
            if (guard.stale())
                co_return;
            // Each read is published with no wait after it, so a write made during the load is in
            // what is read rather than overwritten by an older list.
            QCoro::Task<QList<QVariantMap>> reading = readLocal(business);
            const QList<QVariantMap> local = co_await reading;
            if (guard.stale())
                co_return;
            // An empty local list waits for the backend's rows (a new device's first load) rather
            // than showing empty first; it is the list all the same once nothing else comes.
            std::optional<QList<Record>> waiting = records(local);
            if (waiting && !waiting->isEmpty())
                publish(*std::exchange(waiting, std::nullopt));
            if (record_store_steps::backendReachable(m_context)) {
                try {
                    QCoro::Task<bool> pulling = pullRemote(business);
                    const bool pulled = co_await pulling;
                    if (guard.stale())
                        co_return;
                    if (pulled) {
                        QCoro::Task<QList<QVariantMap>> rereading = readLocal(business);
                        const QList<QVariantMap> merged = co_await rereading;
                        if (guard.stale())
                            co_return;
                        // Empty too: the last row deleted on another device leaves none.
                        if (const std::optional<QList<Record>> read = records(merged)) {
                            publish(*read);
                            waiting.reset();
                        }
                    }
                } catch (...) {
                    notice(m_table.noun + QStringLiteral(" remote sync error (using local data): "), error_hooks::currentExceptionText());
                }
            }
            if (waiting)
                publish(*waiting);
        } catch (...) {
            record_store_steps::log(m_table, QStringLiteral("loading"), error_hooks::currentExceptionText());
        }
        if (!guard.stale() && !this->state().loaded())
            publish(this->state().listOrEmpty());
    }

protected:
    // A new record's id and stored row, and the rows of the same action written with it in one
    // local transaction (its stock movements, a cash-book mirror).
    struct NewRow {
        QString id;
        QVariantMap row;
        LocalUnitOfWork alongside{};
    };
    // An edit's columns, and what the same action writes with them.
    struct Changed {
        QVariantMap columns;
        LocalUnitOfWork alongside{};
    };
    // Build what is written; they may wait (a photo upload) and throw (not saved, logged).
    using MakeRow = std::function<QCoro::Task<NewRow>(QString business)>;
    using MakeChanges = std::function<QCoro::Task<QVariantMap>(QString business, std::optional<Record> listed)>;
    using MakeEdit = std::function<QCoro::Task<Changed>(QString business, std::optional<Record> listed)>;
    // A feature's own step once the row is stored (an opening balance entry); it may throw (logged,
    // the row stays stored).
    using AfterStored = std::function<QCoro::Task<>(QString business, Record stored)>;

    // The record of a stored row; none (with the reason) for a row it cannot read.
    virtual std::optional<Record> readRow(const QVariantMap& stored, QString* error) const
    {
        const QVariantMap row = m_pictures ? m_pictures->applied(stored) : stored;
        if constexpr (requires { Record::fromRow(row, error); })
            return Record::fromRow(row, error);
        else
            return Record::fromJson(QJsonObject::fromVariantMap(row), error);
    }
    // The business's stored rows as a load reads them, in the table's order.
    virtual QCoro::Task<QList<QVariantMap>> readLocal(QString business)
    {
        return record_store_steps::localRows(m_context, m_table, business);
    }
    // The backend's rows of the business merged into the local table; false when it did not answer.
    // The media map first (when the rows mirror pictures), so the merged rows show theirs.
    virtual QCoro::Task<bool> pullRemote(QString business)
    {
        QPointer<QObject> self(this);
        if (m_pictures) {
            QCoro::Task<QHash<QString, QString>> mirroring = MirroredPictures::fetch(m_context, business);
            QHash<QString, QString> pictures = co_await mirroring;
            if (!self)
                co_return false;
            m_pictures->take(std::move(pictures));
        }
        std::function<bool(const QList<QVariantMap>&)> accept;
        if (m_table.unreadableSpoilsRead)
            accept = [self, this](const QList<QVariantMap>& rows) { return self && records(rows, QStringLiteral("backend")).has_value(); };
        QCoro::Task<bool> merging = record_store_steps::mergeRemote(m_context, m_table, business, std::move(accept));
        co_return co_await merging;
    }

    // A row without a picture of its own (in column) takes the one the business's media map holds.
    void mirrorPictures(MediaKind kind, QString column) { m_pictures.emplace(kind, std::move(column)); }

    QCoro::Task<bool> addRecord(MakeRow make, AfterStored after = {})
    {
        if (!begin(StoreRight::add))
            co_return false;
        const Guard guard = this->guard();
        QString business;
        NewRow made;
        try {
            QCoro::Task<QString> asking = record_store_steps::business(m_context, true);
            business = co_await asking;
            if (guard.gone())
                co_return false;
            QCoro::Task<NewRow> making = make(business);
            made = co_await making;
            if (guard.gone())
                co_return false;
        } catch (...) {
            co_return notSaved(guard, QStringLiteral("adding"), error_hooks::currentExceptionText());
        }
        QCoro::Task<bool> inserting = record_store_steps::insert(m_context, m_table, made.id, made.row, made.alongside);
        if (!co_await inserting)
            co_return notStored(guard, QStringLiteral("adding"), made.id);
        if (guard.gone())
            co_return true;
        QCoro::Task<std::optional<Record>> reading = readBack(made.id);
        const std::optional<Record> stored = co_await reading;
        if (guard.gone())
            co_return true;
        if (stored && !guard.stale())
            placeNew(*stored);
        record_store_steps::nudge(m_context, m_table, made.id, QStringLiteral("insert"));
        if (stored && after) {
            QCoro::Task<> following = follow(after(business, *stored), m_table, QStringLiteral("adding"));
            co_await following;
        }
        co_return true;
    }

    QCoro::Task<bool> editRecord(QString id, MakeChanges changes, AfterStored after = {})
    {
        MakeEdit edit = [changes = std::move(changes)](QString business, std::optional<Record> listed) -> QCoro::Task<Changed> {
            QCoro::Task<QVariantMap> making = changes(std::move(business), std::move(listed));
            QVariantMap columns = co_await making;
            co_return Changed{std::move(columns)};
        };
        co_return co_await editRecord(std::move(id), std::move(edit), std::move(after));
    }

    QCoro::Task<bool> editRecord(QString id, MakeEdit edit, AfterStored after = {})
    {
        if (!begin(StoreRight::edit))
            co_return false;
        const Guard guard = this->guard();
        QString business;
        Changed changed;
        try {
            QCoro::Task<QString> asking = record_store_steps::business(m_context);
            business = co_await asking;
            if (guard.gone())
                co_return false;
            const std::optional<Record> listed = record(id);
            QCoro::Task<Changed> making = edit(business, listed);
            changed = co_await making;
            if (guard.gone())
                co_return false;
        } catch (...) {
            co_return notSaved(guard, QStringLiteral("editing"), error_hooks::currentExceptionText());
        }
        QCoro::Task<bool> updating = record_store_steps::update(m_context, m_table, id, changed.columns, changed.alongside);
        if (!co_await updating)
            co_return notStored(guard, QStringLiteral("editing"), id);
        if (guard.gone())
            co_return true;
        QCoro::Task<std::optional<Record>> reading = readBack(id);
        const std::optional<Record> stored = co_await reading;
        if (guard.gone())
            co_return true;
        if (stored && !guard.stale())
            placeEdited(*stored);
        record_store_steps::nudge(m_context, m_table, id, QStringLiteral("update"));
        if (stored && after) {
            QCoro::Task<> following = follow(after(business, *stored), m_table, QStringLiteral("editing"));
            co_await following;
        }
        co_return true;
    }

    // One of these records edited, or deleted, as another store's action writes it, in that
    // action's one transaction (a cash-book edit and its ledger entry): the list follows and the
    // change is sent on once all of it is stored.
    LocalUnitOfWork editWritesOf(const QString& id, QVariantMap columns)
    {
        LocalUnitOfWork unit;
        if (m_table.editStoresWhole)
            unit.upsert(m_table.name, id, std::move(columns));
        else
            unit.update(m_table.name, id, std::move(columns));
        unit.onStored([guard = this->guard(), this, id] {
            if (guard.gone())
                return;
            startDetached(showEdited(id, guard));
            record_store_steps::nudge(m_context, m_table, id, QStringLiteral("update"));
        });
        return unit;
    }

    LocalUnitOfWork removeWritesOf(const QString& id)
    {
        LocalUnitOfWork unit;
        unit.remove(m_table.name, id);
        unit.onStored([guard = this->guard(), this, id] {
            if (guard.gone())
                return;
            if (!guard.stale())
                dropFromList(id);
            record_store_steps::pushRemoval(m_context, m_table, id, refusedRemoval(id));
        });
        return unit;
    }

    // The feature's own step once the delete is stored, with the record as the list held it, if it
    // did (a recycle-bin copy, the row of an older table); it may throw (logged).
    using AfterRemoved = std::function<QCoro::Task<>(QString id, std::optional<Record> listed)>;

    QCoro::Task<bool> removeRecord(QString id, AfterRemoved after = {})
    {
        if (!begin(StoreRight::remove))
            co_return false;
        const Guard guard = this->guard();
        const std::optional<Record> listed = record(id);
        QCoro::Task<bool> removing = record_store_steps::remove(m_context, m_table, id, refusedRemoval(id));
        if (!co_await removing)
            co_return notStored(guard, QStringLiteral("deleting"), id);
        if (guard.gone())
            co_return true;
        if (!guard.stale())
            dropFromList(id);
        if (after) {
            QCoro::Task<> following = follow(after(id, listed), m_table, QStringLiteral("deleting"));
            co_await following;
        }
        co_return true;
    }

    virtual void publish(QList<Record> list) { this->setState(State::data(std::move(list))); }

    // A stored new record enters the published list (first or last as the table says; one of the
    // same id is replaced).
    virtual void placeNew(const Record& stored)
    {
        QList<Record> list = this->state().listOrEmpty();
        list.removeIf([&](const Record& r) { return r.id == stored.id; });
        if (m_table.newFirst)
            list.prepend(stored);
        else
            list.append(stored);
        publish(std::move(list));
    }

    // A stored edit replaces the listed record of its id; one the list does not hold stays out.
    virtual void placeEdited(const Record& stored)
    {
        QList<Record> list = this->state().listOrEmpty();
        for (Record& r : list)
            if (r.id == stored.id)
                r = stored;
        publish(std::move(list));
    }

    // A delete of this record the backend refused: it has been withdrawn locally, and the list is
    // loaded again right after this.
    virtual void removeRefused(const QString& id) { Q_UNUSED(id); }

    // The gate of an operation of the feature's own (one that writes no row of this table
    // itself): false, with the refusal as the outcome, when the device lacks the right.
    bool permitted(StoreRight right) { return begin(right); }
    void setOutcome(StoreOutcome outcome) { m_outcome = std::move(outcome); }

    // The list without the record of this id.
    void dropFromList(const QString& id)
    {
        QList<Record> list = this->state().listOrEmpty();
        if (list.removeIf([&](const Record& r) { return r.id == id; }) > 0)
            publish(std::move(list));
    }

    // What an operation checks after each wait: the store and its context still there, and the
    // list still the one of the business the operation began in.
    struct Guard {
        QPointer<QObject> self;
        std::weak_ptr<const void> alive;
        const quint64* generation;
        quint64 began;
        bool gone() const { return !self || alive.expired(); }
        bool stale() const { return gone() || *generation != began; }
    };
    Guard guard() { return Guard{QPointer<QObject>(this), m_context.aliveToken(), &m_generation, m_generation}; }

private:

    bool begin(StoreRight right)
    {
        if (m_table.asksRights && !record_store_steps::allowed(m_context, right)) {
            const QString& own = m_table.refusal(right);
            const QString& standard = right == StoreRight::add ? kAddRefused : right == StoreRight::edit ? kEditRefused : kDeleteRefused;
            m_outcome = StoreOutcome::refused(own.isEmpty() ? standard : own);
            return false;
        }
        m_outcome = StoreOutcome::done();
        return true;
    }

    // A feature's own step after a stored change: its failure is logged, the change stays stored.
    static QCoro::Task<> follow(QCoro::Task<> step, RecordTable table, QString doing)
    {
        try {
            co_await step;
        } catch (...) {
            record_store_steps::log(table, doing, error_hooks::currentExceptionText());
        }
    }

    // A delete the backend refuses is withdrawn locally; the record then shows again.
    std::function<void()> refusedRemoval(const QString& id)
    {
        return [self = QPointer<QObject>(this), this, id] {
            if (!self)
                return;
            if (!m_table.removeNotTaken.isEmpty())
                m_outcome = StoreOutcome::refused(m_table.removeNotTaken);
            removeRefused(id);
            startDetached(load());
        };
    }

    QCoro::Task<> showEdited(QString id, Guard guard)
    {
        QCoro::Task<std::optional<Record>> reading = readBack(id);
        const std::optional<Record> stored = co_await reading;
        if (stored && !guard.stale())
            placeEdited(*stored);
    }

    bool notSaved(const Guard& guard, const QString& doing, const QString& details)
    {
        record_store_steps::log(m_table, doing, details);
        if (!guard.gone())
            m_outcome = StoreOutcome::notSaved(m_table.notSaved);
        return false;
    }

    // The local file refused the row: a full disk is said as such.
    bool notStored(const Guard& guard, const QString& doing, const QString& id)
    {
        const bool full = record_store_steps::diskWasFull(m_context);
        notSaved(guard, doing, (full ? QStringLiteral("the disk is full for ") : QStringLiteral("the local table refused ")) + id);
        if (full && !guard.gone())
            m_outcome = StoreOutcome::notSaved(kDiskFull);
        return false;
    }

    QCoro::Task<std::optional<Record>> readBack(QString id)
    {
        QCoro::Task<std::optional<QVariantMap>> reading = record_store_steps::stored(m_context, m_table, id);
        const std::optional<QVariantMap> row = co_await reading;
        if (!row)
            co_return std::nullopt;
        QString error;
        std::optional<Record> r = readRow(*row, &error);
        if (!r)
            notice(QStringLiteral("Skipped unreadable ") + m_table.noun + QStringLiteral(" row: "), error);
        co_return r;
    }

    // None when one row spoils the read (see RecordTable::unreadableSpoilsRead).
    std::optional<QList<Record>> records(const QList<QVariantMap>& rows, const QString& source = QStringLiteral("local")) const
    {
        QList<Record> out;
        out.reserve(rows.size());
        for (const QVariantMap& row : rows) {
            QString error;
            if (std::optional<Record> r = readRow(row, &error)) {
                out.append(std::move(*r));
            } else if (m_table.unreadableSpoilsRead) {
                notice(QStringLiteral("Unreadable ") + m_table.noun + QStringLiteral(" in the ") + source + QStringLiteral(" rows: "), error);
                return std::nullopt;
            } else {
                notice(QStringLiteral("Skipped unreadable ") + m_table.noun + QStringLiteral(" row: "), error);
            }
        }
        return out;
    }

    AppContext& m_context;
    RecordTable m_table;
    StoreOutcome m_outcome;
    quint64 m_generation = 0;
    std::optional<MirroredPictures> m_pictures;
};

// The record store of the scope's context: made on first use (by `make`, when the store needs
// more than its context), kept across resets and joined to them.
template <typename Store>
Store& keptRecordStore(ProviderScope& scope, const std::function<Store*()>& make)
{
    return scope.get<Store>([&make] {
        Store* store = make();
        store->joinAppReset();
        return store;
    }, KeepAlive::yes);
}

template <typename Store>
Store& keptRecordStore(ProviderScope& scope)
{
    return keptRecordStore<Store>(scope, [&scope] { return new Store(scope.context()); });
}

} // namespace tv
