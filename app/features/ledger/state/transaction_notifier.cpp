/*
 * Builds the ledger's rows, stores adds, edits and deletes through RecordStore, and lays stored
 * entries into the list. The list may stay unloaded; entries are then read by key from the table,
 * and changes are told by the changed signal alone. Callers either await a whole write
 * (addTransaction, updateTransaction) or take a LocalUnitOfWork (entryWrites, editWrites,
 * removeWrites) to store with writes of their own. Entries settled in cash can have a cash book
 * copy under the same id, written in the same unit.
 */
#include "transaction_notifier.h"

#include "core/app_context.h"
#include "core/offline/background_push.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "deleted_entry_ids.h"
#include "features/cashbook/services/cash_mirror.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "core/offline/worker_read.h"
#include "features/ledger/data/ledger_entry_cells.h"
#include "features/ledger/data/ledger_rows.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/data/ledger_tables.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tv {

namespace {

const QString kDateColumn = QStringLiteral("transaction_date");

RecordTable ledgerTable()
{
    return {.name = TransactionNotifier::kTable,
            .noun = QStringLiteral("ledger entry"),
            .orderBy = kDateColumn,
            .ascending = false,
            .newFirst = true,
            .pullSweepsMissing = true,
            .editStoresWhole = true,
            .notSaved = TransactionNotifier::kNotSaved,
            .removeNotTaken = TransactionNotifier::kDeleteNotTaken};
}

// Fills in what the caller left open. A sub type alone sets the type through typeOf, a type alone
// gets its default sub type, and with neither the entry is a credit. When both are given they are
// taken as they are, without a check that they agree.
TransactionModel entryOf(const TransactionNotifier::NewEntry& in, const QString& business)
{
    TransactionModel t;
    // An id of blanks only counts as none and gets a fresh one; a given id is stored trimmed.
    t.id = in.customId && !in.customId->trimmed().isEmpty() ? in.customId->trimmed() : newUuid();
    t.businessId = business;
    t.customerId = trimmedOrNone(in.customerId);
    t.supplierId = trimmedOrNone(in.supplierId);
    t.amount = in.amount;
    if (in.subType) {
        t.subType = *in.subType;
        t.type = in.type.value_or(typeOf(*in.subType));
    } else {
        t.type = in.type.value_or(TransactionType::credit);
        t.subType = defaultSubType(t.type);
    }
    t.paymentMethod = in.paymentMethod;
    t.notes = in.notes;
    t.description = in.description;
    t.attachmentUrl = in.attachmentUrl;
    t.isOpeningBalance = in.isOpeningBalance;
    const QDateTime now = Clock::instance().now();
    t.transactionDate = in.date.value_or(now);
    t.createdAt = now;
    return t;
}

// The row to insert: empty notes become NULL, and created_by is there only for a current user
// whose id is a valid uuid. Otherwise that column is left out altogether, not set to NULL.
QVariantMap rowOf(AppContext& c, const TransactionModel& t)
{
    QVariantMap row = t.toRow();
    row.insert(QStringLiteral("notes"), t.notes && !t.notes->isEmpty() ? QVariant(*t.notes) : QVariant());
    if (const auto user = c.service<BusinessService>().currentUser(); user && BusinessService::isValidUuid(user->id))
        row.insert(QStringLiteral("created_by"), user->id);
    else
        row.remove(QStringLiteral("created_by"));
    return row;
}

} // namespace

// The timer waits for the event loop, so the marking starts after construction has finished; with
// this as its context it does not fire for a store already destroyed.
TransactionNotifier::TransactionNotifier(AppContext& context, QObject* parent) : RecordStore(context, ledgerTable(), parent)
{
    // Entries older versions stored as a party's opening balance are marked as such once per
    // business, whether or not any screen reads the whole list: deletes, the home's sales and
    // the vouchers tell them apart by the mark.
    QTimer::singleShot(0, this, [this] { startDetached(markOpeningsOfActiveBusiness()); });
}

// Reads the whole book only when the whole list was asked for. Until then a load just tells
// readers to read again and starts the marking without waiting for it.
QCoro::Task<> TransactionNotifier::load()
{
    if (m_wholeAsked)
        return RecordStore::load();
    changedUnlisted();
    startDetached(markOpeningsOfActiveBusiness());
    return []() -> QCoro::Task<> { co_return; }();
}

QCoro::Task<> TransactionNotifier::markOpeningsOfActiveBusiness()
{
    QPointer<TransactionNotifier> self(this);
    AppContext& c = context();
    const ContextAlive alive = ContextAlive::of(c);
    QCoro::Task<QString> asking = c.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await asking;
    if (alive.gone() || !self || business.isEmpty())
        co_return;
    QCoro::Task<> marking = markOldOpeningBalances(business);
    co_await marking;
}

// A loaded list tells its readers through publish; this covers the other state, so one change is
// not announced twice.
void TransactionNotifier::changedUnlisted()
{
    if (!state().loaded())
        emit changed();
}

// Looks in the list, then in the table, without a wait. Unlike in readEntry, a failed read is
// logged and looks like an entry not found. Ids in DeletedEntryIds are not turned away here, which
// lets deleteTransaction find the entry whose id it has just added.
std::optional<TransactionModel> TransactionNotifier::storedEntry(const QString& id) const
{
    if (std::optional<TransactionModel> listed = record(id))
        return listed;
    if (id.isEmpty())
        return std::nullopt;
    // By the table's key: one row, cheap on the window's thread even in a big book.
    std::optional<TransactionModel> found;
    try {
        context().service<OfflineDatabase>().connection().eachRow(
            "SELECT " + QByteArray(ledger_entry_cells::kColumns) + " FROM transactions t WHERE t.id = ? AND " + ledger_sums::kListed, {id},
            [&found](const SqliteCells& cells) { found = ledger_entry_cells::read(cells); });
    } catch (const std::exception& e) {
        notice(QStringLiteral("Ledger entry read notice: "), QString::fromUtf8(e.what()));
    }
    return found;
}

bool TransactionNotifier::isPendingDelete(const QString& id) const
{
    return context().service<DeletedEntryIds>().contains(id);
}

// Reads the row on the database worker. An empty id, or one being deleted, gives none without a
// read; a failed read throws, so the caller can tell it from a missing entry.
QCoro::Task<std::optional<TransactionModel>> TransactionNotifier::readEntry(QString id)
{
    if (id.isEmpty() || isPendingDelete(id))
        co_return std::nullopt;
    using Found = std::optional<TransactionModel>;
    std::function<Found(SqliteConnection&)> read = [id](SqliteConnection& c) {
        Found found;
        c.eachRow("SELECT " + QByteArray(ledger_entry_cells::kColumns) + " FROM transactions t WHERE t.id = ? AND " + ledger_sums::kListed, {id},
                  [&found](const SqliteCells& cells) { found = ledger_entry_cells::read(cells); });
        return found;
    };
    QCoro::Task<QueryOutcome<Found>> reading =
        worker_read::onWorker<Found>(context(), QStringLiteral("Ledger entry read"), QStringLiteral("The entry could not be read"), std::move(read));
    QueryOutcome<Found> outcome = co_await reading;
    if (!outcome.ok())
        throw std::runtime_error(outcome.error.toStdString());
    co_return std::move(*outcome.value);
}

// Lays entries already stored over the ones the list holds; those it does not hold are not added.
// If an id comes twice, the last one wins. byId points into stored, which has to stay unchanged
// during the call.
void TransactionNotifier::takeStored(const QList<TransactionModel>& stored)
{
    QHash<QString, const TransactionModel*> byId;
    for (const TransactionModel& t : stored) {
        noteStored(t, false);
        byId.insert(t.id, &t);
    }
    if (byId.isEmpty())
        return;
    if (!state().loaded()) {
        changedUnlisted();
        return;
    }
    QList<TransactionModel> list = state().entries;
    bool any = false;
    for (TransactionModel& t : list)
        if (const auto it = byId.constFind(t.id); it != byId.constEnd()) {
            t = **it;
            any = true;
        }
    if (any)
        publish(std::move(list));
}

void TransactionNotifier::dropEntry(const QString& id)
{
    dropFromList(id);
    changedUnlisted();
}

// For a delete that is part of a caller's unit. Readers are told only after storing, as they would
// otherwise still find the row in the table.
LocalUnitOfWork TransactionNotifier::removeWrites(const QString& id)
{
    LocalUnitOfWork unit = removeWritesOf(id);
    unit.onStored([self = QPointer<TransactionNotifier>(this)] {
        if (self)
            self->changedUnlisted();
    });
    return unit;
}

// The marking comes before the read, so that the rows read can carry the marks. leftOut then keeps
// entries being deleted here out of the list, even while their rows are still stored.
QCoro::Task<TransactionNotifier::LocalReading> TransactionNotifier::localReading(QString business)
{
    AppContext& c = context();
    const QPointer<TransactionNotifier> self(this);
    QCoro::Task<> marking = markOldOpeningBalances(business);
    co_await marking;
    // The marks wait for the database worker, and the store may be gone by then (a business
    // switch, the application's end): its load sees that and reads nothing.
    if (!self)
        co_return LocalReading{};
    QCoro::Task<LocalReading> preparing = RecordStore::localReading(business);
    LocalReading reading = co_await preparing;
    reading.leftOut = ledger_rows::deletedHere(c.service<DeletedEntryIds>());
    co_return reading;
}

// Lays a stored entry into the list: one with the same id is replaced where it stands, a new one
// goes to the front whatever its date.
void TransactionNotifier::placeNew(const TransactionModel& stored)
{
    noteStored(stored, true);
    // No list yet (or one still being read, which lays the entry over what it read): a list of
    // the new entry alone would pass for the whole book.
    if (!state().loaded()) {
        changedUnlisted();
        return;
    }
    QList<TransactionModel> list = state().entries;
    const auto it = std::find_if(list.begin(), list.end(), [&](const TransactionModel& e) { return e.id == stored.id; });
    if (it != list.end()) {
        *it = stored;
    } else {
        // Sent before publish, so a listener can take in this one entry before the changed list is
        // announced. A replaced entry sends no such signal.
        emit entryAdded(stored);
        list.prepend(stored);
    }
    publish(std::move(list));
}

// With a loaded list this works like placeNew, so an edited entry the list lacks is added at its
// front.
void TransactionNotifier::placeEdited(const TransactionModel& stored)
{
    if (state().loaded()) {
        placeNew(stored);
        return;
    }
    noteStored(stored, false);
    changedUnlisted();
}

QCoro::Task<> TransactionNotifier::markOldOpeningBalances(QString business)
{
    if (m_openingsMarked.contains(business))
        co_return;
    // Set before the first wait, so a second call during the walk does not start another; that
    // call returns at once, without waiting for the marks.
    m_openingsMarked.insert(business);
    AppContext& c = context();
    const ContextAlive alive = ContextAlive::of(c);
    try {
        // The walk takes the whole book: it runs on the database worker, the marks here.
        auto unmarked = std::make_shared<QList<QString>>();
        // The worker's step and this coroutine share the list through the pointer, so it lives as
        // long as either needs it. The ids come back in it; the returned count is not used.
        std::function<int(SqliteConnection&)> finding = [unmarked, business](SqliteConnection& worker) {
            *unmarked = ledger_tables::unmarkedOpeningBalances(worker, business);
            return int(unmarked->size());
        };
        QCoro::Task<int> walking = DatabaseWorker::run(c.service<OfflineDatabase>(), std::move(finding));
        co_await walking;
        alive.check();
        QVariantMap marker;
        marker.insert(QStringLiteral("is_opening_balance"), true);
        // Queued like any edit, so the other counters learn it too.
        for (const QString& id : std::as_const(*unmarked)) {
            const bool stored = co_await c.service<OfflineRepository>().updateLocal(kTable, id, marker);
            if (!stored)
                notice(QStringLiteral("Opening balance marker notice: "), id);
        }
    } catch (const std::exception& e) {
        // Not passed on, so a reading that waits for the marking goes on without the marks.
        notice(QStringLiteral("Opening balance marker notice: "), QString::fromUtf8(e.what()));
    }
}

// A zero or negative amount is turned away before anything is built. Otherwise the entry's row,
// the caller's own writes and the cash copy are put into one NewRow, which addRecord gets as a
// whole.
QCoro::Task<bool> TransactionNotifier::addTransaction(NewEntry in)
{
    if (!in.amount.isPositive())
        co_return false;
    MakeRow make = [this, in](QString business) -> QCoro::Task<NewRow> {
        AppContext& c = context();
        const TransactionModel t = entryOf(in, business);
        const QDateTime now = t.createdAt.value_or(Clock::instance().now());
        const QVariantMap row = rowOf(c, t);
        NewRow made{t.id, row};
        if (in.alongside)
            made.alongside.append(in.alongside(business));
        if (!in.skipCashMirror)
            made.alongside.append(cashCopyWrites(t, now, in.cashDescription));
        co_return made;
    };
    co_return co_await addRecord(std::move(make));
}

// Gives the insert for the caller to store and writes nothing itself. An amount that is not
// positive gives an empty unit, which mirroredEntryWrites tests for.
LocalUnitOfWork TransactionNotifier::entryWrites(const NewEntry& in, const QString& business)
{
    LocalUnitOfWork unit;
    if (!in.amount.isPositive())
        return unit;
    AppContext& c = context();
    const TransactionModel t = entryOf(in, business);
    const QVariantMap row = rowOf(c, t);
    unit.insert(kTable, t.id, row);
    const QPointer<TransactionNotifier> self(this);
    unit.onStored([self, &c, row, id = t.id] {
        if (!self)
            return;
        if (const std::optional<TransactionModel> stored = TransactionModel::fromRow(row))
            self->placeNew(*stored);
        record_store_steps::nudge(c, self->table(), id, QStringLiteral("insert"));
    });
    return unit;
}

// The cash book row of a new entry, or an empty unit when it was not paid in cash. Offline no push
// is started, but the cash book's list takes the copy either way.
LocalUnitOfWork TransactionNotifier::cashCopyWrites(const TransactionModel& t, const QDateTime& now, const std::optional<QString>& description)
{
    LocalUnitOfWork unit;
    // An entry settled in cash is in the cash book too, under the same id.
    if (t.paymentMethod != LedgerPaymentMethod::cash)
        return unit;
    AppContext& c = context();
    CashEntryModel cash = cash_mirror::cashEntryOf(t, now);
    if (description)
        cash.description = description;
    unit.insert(CashEntryNotifier::kTable, cash.id, cash.toRow());
    unit.onStored([&c, cash] {
        if (c.service<ConnectivityService>().isOnline())
            pushInBackground(c, CashEntryNotifier::kTable, cash.id, QStringLiteral("Direct cash_entries mirror insert"));
        cashEntryProvider(c.scope()).putEntry(cash);
    });
    return unit;
}

LocalUnitOfWork TransactionNotifier::mirroredEntryWrites(const NewEntry& entry, const QString& business)
{
    LocalUnitOfWork unit = entryWrites(entry, business);
    if (unit.isEmpty() || entry.skipCashMirror)
        return unit;
    // entryWrites puts its insert first, so the first step holds the entry's row. The entry is
    // rebuilt from that row, since a second entryOf could make another fresh id, and the copy must
    // share the entry's id.
    if (const std::optional<TransactionModel> t = TransactionModel::fromRow(unit.steps().first().data))
        unit.append(cashCopyWrites(*t, t->createdAt.value_or(Clock::instance().now()), entry.cashDescription));
    return unit;
}

// hasCashCopy is the caller's word and is not checked against the table here.
LocalUnitOfWork TransactionNotifier::mirroredRemoveWrites(const QString& id, bool hasCashCopy)
{
    LocalUnitOfWork unit = removeWrites(id);
    if (!hasCashCopy)
        return unit;
    AppContext& c = context();
    unit.remove(CashEntryNotifier::kTable, id);
    unit.onStored([&c, id] {
        auto& cash = cashEntryProvider(c.scope());
        if (cash.contains(id))
            cash.dropEntry(id);
    });
    return unit;
}

namespace {

// The columns an edit stores, for the row of this owner.
QVariantMap editedColumns(const TransactionNotifier::EntryEdit& e, const QString& owner)
{
    // An edit that names no payment method is stored as cash.
    const LedgerPaymentMethod method = e.paymentMethod.value_or(LedgerPaymentMethod::cash);
    QVariantMap change{{"business_id", owner},
                       {"amount", e.amount.toDouble()},
                       {"type", toStoredText(typeOf(e.subType))},
                       {"sub_type", toStoredText(e.subType)},
                       {"notes", textOrNull(e.notes)},
                       {"description", textOrNull(e.description)},
                       {"payment_method", toStoredText(method)},
                       {"transaction_date", e.date.toString(Qt::ISODateWithMs)},
                       {"customer_id", textOrNull(trimmedOrNone(e.customerId))},
                       {"supplier_id", textOrNull(trimmedOrNone(e.supplierId))}};
    ledger_rows::putAttachment(change, e.clearAttachment, e.attachmentUrl);
    return change;
}

// The entry as the edit leaves it.
std::optional<TransactionModel> editedEntry(const std::optional<TransactionModel>& listed, const QString& id, const QVariantMap& columns)
{
    // The edited columns lie over the listed row, so columns the edit does not name keep their
    // values. With no listed entry the row is made of the edited columns alone.
    QVariantMap row = listed ? listed->toRow() : QVariantMap();
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    row.insert(QStringLiteral("id"), id);
    return TransactionModel::fromRow(row);
}

} // namespace

QCoro::Task<bool> TransactionNotifier::updateTransaction(EntryEdit e)
{
    MakeEdit changes = [this, e](QString business, std::optional<TransactionModel> listed) -> QCoro::Task<Changed> {
        // The list holds no entry before a reader asked for it: the file's row is the one edited.
        if (!listed) {
            QCoro::Task<std::optional<TransactionModel>> reading = readEntry(e.id);
            listed = co_await reading;
        }
        // The stored row keeps its business; an entry this device never had is the active one's.
        QVariantMap change = editedColumns(e, listed ? listed->businessId : business);
        // An entry this PC never stored is made on its date.
        if (!listed)
            change.insert(QStringLiteral("created_at"), e.date.toString(Qt::ISODateWithMs));
        LocalUnitOfWork alongside = e.alongside ? e.alongside(business) : LocalUnitOfWork();
        // The cash copy is shaped from the entry as the edit will leave it, since the table still
        // holds the old values.
        if (!e.skipCashMirror)
            if (const std::optional<TransactionModel> edited = editedEntry(listed, e.id, change))
                alongside.append(cashCopyWrites(e, *edited, business));
        co_return Changed{change, std::move(alongside)};
    };
    co_return co_await editRecord(e.id, std::move(changes));
}

// The edit as a unit for a caller that stores it with its own writes. It looks the entry up
// through storedEntry, so it needs no wait, and it includes neither e.alongside nor the cash copy.
LocalUnitOfWork TransactionNotifier::editWrites(const EntryEdit& e, const QString& business)
{
    const std::optional<TransactionModel> listed = storedEntry(e.id);
    QVariantMap change = editedColumns(e, listed ? listed->businessId : business);
    if (!listed)
        change.insert(QStringLiteral("created_at"), e.date.toString(Qt::ISODateWithMs));
    return editWritesOf(e.id, std::move(change));
}

LocalUnitOfWork TransactionNotifier::cashCopyWrites(const EntryEdit& e, const TransactionModel& edited, const QString& business)
{
    // None is made or removed here: only a copy the cash book holds follows (one in the file
    // too, before the cash book has read its list).
    auto& cashBook = cashEntryProvider(context().scope());
    // The table is asked only when the list lacks the id, and a row marked pending_delete counts
    // as no copy.
    if (!cashBook.contains(e.id)
        && context().service<OfflineDatabase>().connection().scalar("SELECT 1 FROM cash_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete' LIMIT 1", {e.id}).isNull())
        return {};
    const CashEntryModel shape = cash_mirror::cashEntryOf(edited, Clock::instance().now());
    // clearParty is set when the edited entry has no party, so the copy does not keep an old one.
    // skipTxMirror is set because the ledger row is written by this same edit.
    const CashEntryNotifier::CashEdit cashEdit{.id = e.id,
                                               .amount = e.amount,
                                               .description = shape.description,
                                               .entryDate = e.date,
                                               .attachmentUrl = e.attachmentUrl,
                                               .clearAttachment = e.clearAttachment,
                                               .partyId = shape.partyId,
                                               .partyType = shape.partyType,
                                               .clearParty = !shape.partyId,
                                               .direction = shape.direction,
                                               .skipTxMirror = true};
    return cashBook.editWrites(cashEdit, business);
}

TransactionNotifier& transactionsProvider(ProviderScope& scope)
{
    return keptRecordStore<TransactionNotifier>(scope);
}

TransactionNotifier& transactionsProvider()
{
    return transactionsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_transaction_notifier.cpp"
