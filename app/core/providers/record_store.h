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
// `bool loaded() const` (a list has been published since the last reset), and may offer
// `static State partial(QList<Record>)`: a list still being read, whose loaded() stays false.
//
// A record that reads itself from a row's cells offers `static QList<QByteArray> cellColumns()`
// (the columns it reads, in its order) and `static std::optional<Record> fromCells(const
// SqliteCells&, const CellColumns&, QString* error)`: its store's local reads then make no map of
// any row (a store that lays mirrored pictures over its rows still reads maps).
//
// A load reads the local table on the database worker, rows and records alike, so a book of
// 200,000 rows never holds the window; the GUI thread receives finished lists. A first load of a
// state with `partial` shows the list as it grows (see LoadBlocks), the whole list last.
#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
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
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tv {

template <typename Record>
concept ReadFromCells = requires(const SqliteCells& cells, const CellColumns& at, QString* error) {
    { Record::cellColumns() } -> std::convertible_to<QList<QByteArray>>;
    { Record::fromCells(cells, at, error) } -> std::same_as<std::optional<Record>>;
};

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
        // Every published state may hold other records at other places, but for a change in place
        // that leaves each where it stood.
        QObject::connect(this, &Notifier::changed, this, [this] {
            if (!m_positionsKept)
                m_positions.reset();
        });
    }

    const RecordTable& table() const { return m_table; }
    AppContext& context() const { return m_context; }

    // What the last add, edit or delete came to.
    const StoreOutcome& lastOutcome() const { return m_outcome; }
    // Its reason when it did not happen; none after one that did.
    std::optional<QString> lastError() const { return m_outcome.ok() ? std::nullopt : std::optional<QString>(m_outcome.reason); }

    std::optional<Record> record(const QString& id) const
    {
        // Read as const: a non-const access to the list shared with the state would copy it whole.
        const QList<Record> list = this->state().listOrEmpty();
        const qsizetype at = positionOf(list, id);
        return at < 0 ? std::nullopt : std::optional<Record>(list.at(at));
    }

    virtual ~RecordStore() = default;

    // Back to loading (a business switch, a sign-out): whatever is in flight publishes nothing.
    virtual void resetState()
    {
        ++m_generation;
        m_blocksShown = false;
        this->setState(State{});
    }

    // Emptied on a business switch and a sign-out and loaded again afterwards; reloaded when rows
    // of its table arrive from another counter; a record another counter deleted leaves the list.
    void joinAppReset()
    {
        record_store_steps::joinAppReset(m_context, m_table.name, this, [this] { resetState(); }, [this] { return load(); });
        record_store_steps::onDeletedElsewhere(m_context, m_table.name, this, [this](const QString& id) { dropFromList(id); });
    }

    // How a first load hands its list on: the first block a screenful, each next one when the
    // list has grown `growth` times, so 200,000 rows reach the screens in a handful of publishes
    // (each re-renders the screens and works their figures out again).
    struct LoadBlocks {
        qsizetype first = 200;
        int growth = 8;
    };
    void setLoadBlocks(LoadBlocks blocks) { m_blocks = blocks; }

    // Never fails to its caller; always ends with a list, possibly empty.
    virtual QCoro::Task<> load()
    {
        const Guard guard = this->guard();
        // What is stored while this load reads is laid over each list it publishes: a write made
        // during the load is never overwritten by the older rows the read began with.
        const WatchedWrites watched(*this, guard);
        try {
            QCoro::Task<QString> asking = record_store_steps::business(m_context);
            const QString business = co_await asking;
            if (guard.stale())
                co_return;
            const bool showBlocks = kShowsBlocks && !m_table.unreadableSpoilsRead && !this->state().loaded();
            QCoro::Task<std::optional<QList<Record>>> reading = readLocalRecords(business, guard, watched.writes, showBlocks);
            std::optional<QList<Record>> waiting = co_await reading;
            if (guard.stale())
                co_return;
            // An empty local list waits for the backend's rows (a new device's first load) rather
            // than showing empty first; it is the list all the same once nothing else comes.
            if (waiting && !waiting->isEmpty()) {
                bool added = false;
                publishWhole(laidOver(*std::exchange(waiting, std::nullopt), *watched.writes, &added));
                // A record stored after the read began shows where a new one shows; read once
                // more, the list takes the table's order again.
                if (added) {
                    QCoro::Task<std::optional<QList<Record>>> ordering = readLocalRecords(business, guard, watched.writes, false);
                    const std::optional<QList<Record>> ordered = co_await ordering;
                    if (guard.stale())
                        co_return;
                    if (ordered)
                        publishWhole(laidOver(*ordered, *watched.writes));
                }
            }
            if (record_store_steps::backendReachable(m_context)) {
                try {
                    QCoro::Task<bool> pulling = pullRemote(business);
                    const bool pulled = co_await pulling;
                    if (guard.stale())
                        co_return;
                    if (pulled) {
                        QCoro::Task<std::optional<QList<Record>>> rereading = readLocalRecords(business, guard, watched.writes, false);
                        // Empty too: the last row deleted on another device leaves none.
                        const std::optional<QList<Record>> merged = co_await rereading;
                        if (guard.stale())
                            co_return;
                        if (merged) {
                            publishWhole(laidOver(*merged, *watched.writes));
                            waiting.reset();
                        }
                    }
                } catch (...) {
                    notice(m_table.noun + QStringLiteral(" remote sync error (using local data): "), error_hooks::currentExceptionText());
                }
            }
            if (waiting)
                publishWhole(laidOver(*waiting, *watched.writes));
        } catch (...) {
            record_store_steps::log(m_table, QStringLiteral("loading"), error_hooks::currentExceptionText());
        }
        if (!guard.stale() && (!this->state().loaded() || m_blocksShown))
            publishWhole(this->state().listOrEmpty());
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

    // The record of a stored row; none (with the reason) for a row it cannot read. A load reads
    // through localReading's `read` instead, on the database worker: a store that reads its rows
    // its own way gives both.
    virtual std::optional<Record> readRow(const QVariantMap& stored, QString* error) const
    {
        return readStored(m_pictures, stored, error);
    }

    // What a load's read needs of the store, taken on the GUI thread before the read starts: the
    // read runs on the database worker and never touches the store, only these (and the copies
    // they hold).
    struct LocalReading {
        // The record of a stored row; none (with the reason) for a row it cannot read.
        std::function<std::optional<Record>(const QVariantMap& row, QString* error)> read;
        // The rows the list leaves out; none: every row is listed.
        std::function<bool(const QVariantMap& row)> leftOut{};
        // The record of a row read cell by cell (a record that reads itself from cells); when set
        // and no row is left out, the load reads it instead of read, and makes no map of any row.
        std::function<std::optional<Record>(const SqliteCells& cells, const CellColumns& at, QString* error)> cells{};
    };
    virtual QCoro::Task<LocalReading> localReading(QString business)
    {
        Q_UNUSED(business);
        LocalReading reading{[pictures = m_pictures](const QVariantMap& row, QString* error) { return readStored(pictures, row, error); }};
        if constexpr (ReadFromCells<Record>)
            if (!m_pictures)
                reading.cells = [](const SqliteCells& cells, const CellColumns& at, QString* error) { return Record::fromCells(cells, at, error); };
        co_return reading;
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

    // One of these records added, edited, or deleted, as another store's action writes it, in
    // that action's one transaction (a cash-book edit and its ledger entry, a deleted bill and its
    // recycle-bin copy): the list follows and the change is sent on once all of it is stored.
    LocalUnitOfWork addWritesOf(const QString& id, QVariantMap row)
    {
        LocalUnitOfWork unit;
        unit.insert(m_table.name, id, std::move(row));
        unit.onStored([guard = this->guard(), this, id] {
            if (guard.gone())
                return;
            startDetached(showAdded(id, guard));
            record_store_steps::nudge(m_context, m_table, id, QStringLiteral("insert"));
        });
        return unit;
    }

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
    // did (the row of an older table); it may throw (logged).
    using AfterRemoved = std::function<QCoro::Task<>(QString id, std::optional<Record> listed)>;
    // What the delete writes in its own transaction, with the record as the list held it, if it
    // did (its recycle-bin copy), so the record is never gone without it; it may throw (not saved).
    using RemovedAlongside = std::function<LocalUnitOfWork(QString business, std::optional<Record> listed)>;

    QCoro::Task<bool> removeRecord(QString id, AfterRemoved after = {})
    {
        return removeRecord(std::move(id), RemovedAlongside{}, std::move(after));
    }

    QCoro::Task<bool> removeRecord(QString id, RemovedAlongside alongside, AfterRemoved after = {})
    {
        if (!begin(StoreRight::remove))
            co_return false;
        const Guard guard = this->guard();
        const std::optional<Record> listed = record(id);
        LocalUnitOfWork unit = removeWritesOf(id);
        if (alongside) {
            try {
                QCoro::Task<QString> asking = record_store_steps::business(m_context);
                const QString business = co_await asking;
                if (guard.gone())
                    co_return false;
                unit.append(alongside(business, listed));
            } catch (...) {
                co_return notSaved(guard, QStringLiteral("deleting"), error_hooks::currentExceptionText());
            }
        }
        // The list drops the record and its delete is pushed once the whole unit is stored.
        QCoro::Task<bool> removing = record_store_steps::store(m_context, std::move(unit));
        if (!co_await removing)
            co_return notStored(guard, QStringLiteral("deleting"), id);
        if (guard.gone())
            co_return true;
        if (after) {
            QCoro::Task<> following = follow(after(id, listed), m_table, QStringLiteral("deleting"));
            co_await following;
        }
        co_return true;
    }

    // While a first load shows its blocks, what is published is still a list being read.
    virtual void publish(QList<Record> list)
    {
        if (m_blocksShown)
            publishBlock(std::move(list));
        else
            this->setState(State::data(std::move(list)));
    }

    // A stored new record enters the published list (first or last as the table says; one of the
    // same id is replaced).
    virtual void placeNew(const Record& stored)
    {
        noteStored(stored, true);
        const qsizetype listed = positionOf(this->state().listOrEmpty(), idOf(stored));
        QList<Record> list = takeList();
        if (listed < 0 && !m_table.newFirst) {
            list.append(stored);
            if (m_positions)
                m_positions->insert(idOf(stored), list.size() - 1);
            publishInPlace(std::move(list));
            return;
        }
        if (listed >= 0)
            list.removeAt(listed);
        if (m_table.newFirst)
            list.prepend(stored);
        else
            list.append(stored);
        publish(std::move(list));
    }

    // A stored edit replaces the listed record of its id; one the list does not hold stays out.
    virtual void placeEdited(const Record& stored)
    {
        noteStored(stored, false);
        const qsizetype listed = positionOf(this->state().listOrEmpty(), idOf(stored));
        QList<Record> list = takeList();
        if (listed >= 0)
            list[listed] = stored;
        publishInPlace(std::move(list));
    }

    // A delete of this record the backend refused: it has been withdrawn locally, and the list is
    // loaded again right after this.
    virtual void removeRefused(const QString& id) { Q_UNUSED(id); }

    // The gate of an operation of the feature's own (one that writes no row of this table
    // itself): false, with the refusal as the outcome, when the device lacks the right.
    bool permitted(StoreRight right) { return begin(right); }
    void setOutcome(StoreOutcome outcome) { m_outcome = std::move(outcome); }

    // The business a restore from the recycle bin writes into (the lookup may wait); none, with
    // `notSaved` as the outcome and the reason in the log, when it cannot be found. The caller
    // checks its guard after the wait: the store may have gone.
    QCoro::Task<std::optional<QString>> restoringBusiness(QString notSaved)
    {
        const Guard guard = this->guard();
        try {
            QCoro::Task<QString> asking = record_store_steps::business(m_context, true);
            QString business = co_await asking;
            co_return std::optional<QString>(std::move(business));
        } catch (...) {
            if (guard.gone())
                co_return std::nullopt;
            record_store_steps::log(m_table, QStringLiteral("restoring"), error_hooks::currentExceptionText());
            setOutcome(StoreOutcome::notSaved(std::move(notSaved)));
        }
        co_return std::nullopt;
    }

    // The list without the record of this id.
    void dropFromList(const QString& id)
    {
        for (const std::shared_ptr<LoadWrites>& w : std::as_const(m_loadWrites))
            w->writes.append({id, std::nullopt, false});
        const qsizetype listed = positionOf(this->state().listOrEmpty(), id);
        if (listed < 0)
            return;
        QList<Record> list = takeList();
        list.removeAt(listed);
        publish(std::move(list));
    }

    // A stored record the list now shows (new: it enters the list when it is not there yet; else
    // it only replaces the listed one), for the loads that are reading: called by placeNew and
    // placeEdited, and by a store's own path that publishes a stored record.
    void noteStored(const Record& stored, bool isNew)
    {
        for (const std::shared_ptr<LoadWrites>& w : std::as_const(m_loadWrites))
            w->writes.append({idOf(stored), stored, isNew});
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
    static constexpr bool kShowsBlocks = requires(QList<Record> list) { State::partial(std::move(list)); };

    // Where the record of this id stands in the published list (-1: not listed), by an index of
    // the list made on the first look-up after each publish.
    qsizetype positionOf(const QList<Record>& list, const QString& id) const
    {
        if (!m_positions) {
            m_positions.emplace();
            m_positions->reserve(list.size());
            // Of two records of one id the first is found, as a walk of the list finds it.
            for (qsizetype i = list.size() - 1; i >= 0; --i)
                m_positions->insert(idOf(list.at(i)), i);
        }
        const auto it = m_positions->constFind(id);
        if (it == m_positions->cend())
            return -1;
        if (*it < list.size() && idOf(list.at(*it)) == id)
            return *it;
        m_positions.reset();
        return indexOfId(list, id);
    }
    // The published list moved out for a change in place: when no screen holds a copy of it,
    // nothing of it is copied. The caller publishes the changed list.
    QList<Record> takeList() { return this->takeState().listOrEmpty(); }
    // Publishes a list whose records stand where the index of positions has them.
    void publishInPlace(QList<Record> list)
    {
        m_positionsKept = true;
        publish(std::move(list));
        m_positionsKept = false;
    }

    static std::optional<Record> readStored(const std::optional<MirroredPictures>& pictures, const QVariantMap& stored, QString* error)
    {
        const QVariantMap row = pictures ? pictures->applied(stored) : stored;
        if constexpr (requires { Record::fromRow(row, error); })
            return Record::fromRow(row, error);
        else
            return Record::fromJson(QJsonObject::fromVariantMap(row), error);
    }

protected:
    // What a store's own load lays over the lists it publishes.
    // The writes of this store while a load reads, oldest first: a record as stored, or none for
    // one that left the list.
    struct LoadWrites {
        struct Write {
            QString id;
            std::optional<Record> stored;
            bool isNew = false;
        };
        QList<Write> writes;
    };
    // Collects the store's writes for as long as one load runs.
    struct WatchedWrites {
        WatchedWrites(RecordStore& store, const Guard& guard) : store(store), guard(guard), writes(std::make_shared<LoadWrites>())
        {
            store.m_loadWrites.append(writes);
        }
        ~WatchedWrites()
        {
            if (!guard.gone())
                store.m_loadWrites.removeOne(writes);
        }
        RecordStore& store;
        Guard guard;
        std::shared_ptr<LoadWrites> writes;
    };

    // The list a load read with the writes made since it began laid over it, in their order.
    QList<Record> laidOver(QList<Record> list, const LoadWrites& made, bool* addedAny = nullptr) const
    {
        if (made.writes.isEmpty())
            return list;
        QHash<QString, qsizetype> at;
        at.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            at.insert(idOf(list.at(i)), i);
        QList<bool> gone(list.size(), false);
        QList<Record> added;
        for (const typename LoadWrites::Write& w : made.writes) {
            const auto listed = at.constFind(w.id);
            const qsizetype inAdded = indexOfId(added, w.id);
            if (!w.stored) {
                if (listed != at.cend())
                    gone[listed.value()] = true;
                if (inAdded >= 0)
                    added.removeAt(inAdded);
            } else if (listed != at.cend() && (w.isNew || !gone[listed.value()])) {
                list[listed.value()] = *w.stored;
                gone[listed.value()] = false;
            } else if (inAdded >= 0) {
                added[inAdded] = *w.stored;
            } else if (w.isNew) {
                added.append(*w.stored);
            }
        }
        if (addedAny)
            *addedAny = !added.isEmpty();
        QList<Record> out;
        out.reserve(list.size() + added.size());
        if (m_table.newFirst)
            for (auto it = added.crbegin(); it != added.crend(); ++it)
                out.append(*it);
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!gone[i])
                out.append(std::move(list[i]));
        if (!m_table.newFirst)
            out.append(added);
        return out;
    }
    static qsizetype indexOfId(const QList<Record>& list, const QString& id)
    {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list.at(i).id == id)
                return i;
        return -1;
    }
    // A record's id, of records whose id is optional too.
    static QString idOf(const Record& r)
    {
        if constexpr (requires { r.id.value_or(QString()); })
            return r.id.value_or(QString());
        else
            return r.id;
    }

    // A list still being read: screens show it, and the state says it is not the whole list yet.
    void publishBlock(QList<Record> list)
    {
        if constexpr (kShowsBlocks)
            this->setState(State::partial(std::move(list)));
        else
            this->setState(State::data(std::move(list)));
    }
    // The whole list a load read.
    void publishWhole(QList<Record> list)
    {
        m_blocksShown = false;
        publish(std::move(list));
    }

private:

    // The business's records as the local table holds them, read on the database worker: rows and
    // records are made there, the GUI thread receives finished lists. With showBlocks the list so
    // far is published after each block (see LoadBlocks) until the read ends. None when one
    // unreadable row spoils the read; what was read before a failure of the file otherwise.
    QCoro::Task<std::optional<QList<Record>>> readLocalRecords(QString business, Guard guard, std::shared_ptr<LoadWrites> writes, bool showBlocks)
    {
        QCoro::Task<LocalReading> preparing = localReading(business);
        const LocalReading reading = co_await preparing;
        if (guard.stale())
            co_return std::nullopt;
        // Lives on the GUI thread; the worker only hands it lists to show, which it ignores once
        // the read has ended (a block posted late never follows the whole list).
        struct HandOver {
            bool ended = false;
            std::function<void(QList<Record>)> show;
        };
        auto handOver = std::make_shared<HandOver>();
        handOver->show = [this, guard, writes](QList<Record> soFar) {
            if (guard.stale())
                return;
            m_blocksShown = true;
            publishBlock(laidOver(std::move(soFar), *writes));
        };
        // Filled on the worker; read here only once the job has ended.
        struct Read {
            QList<Record> records;
            QStringList unreadable;
        };
        auto read = std::make_shared<Read>();
        const bool spoils = m_table.unreadableSpoilsRead;
        const int growth = std::max(m_blocks.growth, 2);
        qsizetype nextBlock = showBlocks ? std::max<qsizetype>(m_blocks.first, 1) : -1;
        // Each row's record (or why it has none) into the list, on the worker.
        auto keep = [read, handOver, nextBlock, growth](std::optional<Record>&& r, const QString& error) mutable {
            if (!r) {
                read->unreadable.append(error);
                return;
            }
            read->records.append(std::move(*r));
            if (nextBlock > 0 && read->records.size() >= nextBlock) {
                nextBlock = read->records.size() * growth;
                record_store_steps::postToGui([handOver, soFar = read->records]() {
                    if (!handOver->ended)
                        handOver->show(soFar);
                });
            }
        };
        QCoro::Task<> running;
        bool byCells = false;
        if constexpr (ReadFromCells<Record>) {
            byCells = reading.cells && !reading.leftOut;
            if (byCells) {
                std::function<void(const SqliteCells&, const CellColumns&)> visit = [read, reading, spoils, keep](const SqliteCells& cells,
                                                                                                              const CellColumns& at) mutable {
                    if (spoils && !read->unreadable.isEmpty())
                        return;
                    QString error;
                    keep(reading.cells(cells, at, &error), error);
                };
                running = record_store_steps::eachLocalCellsOnWorker(m_context, m_table, business, Record::cellColumns(), std::move(visit));
            }
        }
        if (!byCells) {
            std::function<void(QVariantMap&&)> visit = [read, reading, spoils, keep](QVariantMap&& row) mutable {
                if (spoils && !read->unreadable.isEmpty())
                    return;
                if (reading.leftOut && reading.leftOut(row))
                    return;
                QString error;
                keep(reading.read(row, &error), error);
            };
            running = record_store_steps::eachLocalRowOnWorker(m_context, m_table, std::move(business), std::move(visit));
        }
        try {
            co_await running;
        } catch (...) {
            handOver->ended = true;
            if (!guard.gone())
                record_store_steps::log(m_table, QStringLiteral("loading"), error_hooks::currentExceptionText());
        }
        handOver->ended = true;
        if (guard.stale())
            co_return std::nullopt;
        if (spoils && !read->unreadable.isEmpty()) {
            notice(QStringLiteral("Unreadable ") + m_table.noun + QStringLiteral(" in the local rows: "), read->unreadable.first());
            co_return std::nullopt;
        }
        for (const QString& error : std::as_const(read->unreadable))
            notice(QStringLiteral("Skipped unreadable ") + m_table.noun + QStringLiteral(" row: "), error);
        co_return std::move(read->records);
    }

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

    QCoro::Task<> showAdded(QString id, Guard guard)
    {
        QCoro::Task<std::optional<Record>> reading = readBack(id);
        const std::optional<Record> stored = co_await reading;
        if (stored && !guard.stale())
            placeNew(*stored);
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
        if constexpr (ReadFromCells<Record>) {
            if (!m_pictures) {
                std::optional<Record> r;
                QString error;
                const bool found = record_store_steps::storedCells(m_context, m_table, id, Record::cellColumns(),
                                                                   [&](const SqliteCells& cells, const CellColumns& at) { r = Record::fromCells(cells, at, &error); });
                if (found && !r)
                    notice(QStringLiteral("Skipped unreadable ") + m_table.noun + QStringLiteral(" row: "), error);
                co_return r;
            }
        }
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
    LoadBlocks m_blocks;
    // A first load has shown a block and not yet the whole list.
    bool m_blocksShown = false;
    QList<std::shared_ptr<LoadWrites>> m_loadWrites;
    mutable std::optional<QHash<QString, qsizetype>> m_positions;
    bool m_positionsKept = false;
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
