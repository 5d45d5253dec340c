// The deletion of one row a ledger view shows, with its recycle-bin copy and the clean-up of a
// party's opening balance.
#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/offline/background_push.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/worker_read.h"
#include "features/ledger/data/ledger_rows.h"
#include "features/ledger/data/party_entries.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "deleted_entry_ids.h"
#include "entry_goods.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/services/entry_detail_texts.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "party_roster.h"
#include "transaction_notifier.h"

#include <QtCore/QPointer>

#include <stdexcept>

namespace tv {

namespace {

const QString kOpeningPrefix = QStringLiteral("opening_");
// Starts with kOpeningPrefix too: opening_supp_7 matches both, so this one has to be tried first,
// or the party id would come out as supp_7.
const QString kSupplierOpeningPrefix = QStringLiteral("opening_supp_");

QString gaveOrGot(bool gave)
{
    return gave ? QStringLiteral("You Gave") : QStringLiteral("You Got");
}

// The column the ledger lists the entry in, for the kind of party it is written for.
bool gave(const TransactionModel& t)
{
    return entry_detail::gave(t);
}

RecycleBinNotifier::NewItem binCopy(const QJsonObject& data, const QString& title, Money amount, bool gaveMoney)
{
    return {.entityType = QStringLiteral("transaction"),
            .moduleCategory = QStringLiteral("party"),
            .title = QStringLiteral("Party Entry: ") + title,
            .amountOrDetails = recycleBinAmount(amount) + QStringLiteral(" • ") + gaveOrGot(gaveMoney),
            .originalData = data};
}

// What the user wrote (notes, else description), else the gave/got label, with the tagged party.
QString entryTitle(const TransactionModel& t)
{
    // Notes that are set but empty count as missing, so the description gets its turn.
    const std::optional<QString> words = t.notes && !t.notes->isEmpty() ? t.notes : t.description;
    return recycleBinLabel(words, gaveOrGot(gave(t)));
}

// A copy marked pending_delete does not count. coalesce turns a NULL _sync_status into an empty
// text, since NULL <> 'pending_delete' is NULL in SQL and would drop the row.
bool hasCashCopy(SqliteConnection& c, const QString& id)
{
    return !c.scalar("SELECT 1 FROM cash_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete' LIMIT 1", {id}).isNull();
}

// The made-up opening balance as the recycle bin keeps it.
QJsonObject openingCopy(const QString& id, const QString& business, bool supplier, const QString& partyId, Money cached)
{
    // The sign moves into the type and the amount is stored without it: -250 becomes a debit of
    // 250, and 250 a credit of 250.
    const bool credit = cached.isPositive();
    QJsonObject o;
    o.insert("id", id);
    o.insert("business_id", business);
    o.insert("customer_id", supplier ? QJsonValue(QJsonValue::Null) : QJsonValue(partyId));
    o.insert("supplier_id", supplier ? QJsonValue(partyId) : QJsonValue(QJsonValue::Null));
    o.insert("amount", cached.abs().toDouble());
    o.insert("type", toStoredText(credit ? TransactionType::credit : TransactionType::debit));
    o.insert("sub_type", toStoredText(credit ? TransactionSubType::creditEntry : TransactionSubType::debitEntry));
    o.insert("notes", TransactionModel::kOpeningBalance);
    o.insert("description", TransactionModel::kOpeningBalance);
    o.insert("is_opening_balance", true);
    return o;
}

} // namespace

// Undoes the hiding after a refused delete. The id leaves the deleted ids before the cash book
// reloads; the ledger's own list is reloaded by restoreOnRefusal.
void TransactionNotifier::removeRefused(const QString& id)
{
    AppContext& c = context();
    c.service<DeletedEntryIds>().remove(id);
    notice(QStringLiteral("Ledger delete refused by the server, shown again: "), id);
    startDetached(cashEntryProvider(c.scope()).loadEntries());
}

// The callback runs later, when the push is answered, so it holds the store by QPointer and does
// nothing once the store is gone.
std::function<void()> TransactionNotifier::restoreOnRefusal(const QString& id)
{
    const QPointer<TransactionNotifier> self(this);
    return [self, id] {
        if (!self)
            return;
        self->setOutcome(StoreOutcome::refused(kDeleteNotTaken));
        // Has to come before load(), whose reading leaves out the ids still in DeletedEntryIds.
        self->removeRefused(id);
        startDetached(self->load());
    };
}

// Gives true or false when the cash book or the expenses list the id and tried the delete, none
// when neither lists it and the caller must look further. The cash book is asked first and settles
// it alone, even by refusing. The asked store's error text becomes this store's outcome, or
// kNotSaved when it has none.
QCoro::Task<std::optional<bool>> TransactionNotifier::deleteShownElsewhere(QString id)
{
    AppContext& c = context();
    auto& cash = cashEntryProvider(c.scope());
    if (cash.contains(id)) {
        QCoro::Task<bool> deleting = cash.deleteEntry(id);
        const bool deleted = co_await deleting;
        if (!deleted)
            setOutcome(StoreOutcome::refused(cash.errorMessage().value_or(kNotSaved)));
        co_return deleted;
    }
    auto& expenses = expenseEntriesProvider(c.scope());
    if (expenses.contains(id)) {
        QCoro::Task<bool> deleting = expenses.deleteEntry(id);
        const bool deleted = co_await deleting;
        if (!deleted)
            setOutcome(StoreOutcome::refused(expenses.lastError().value_or(kNotSaved)));
        co_return deleted;
    }
    co_return std::nullopt;
}

// Tries the ways to delete in a fixed order: a made-up opening balance, the ledger's own entry,
// the cash book or the expenses, and last a stored row that the earlier lookups missed. The first
// that knows the id decides the answer.
QCoro::Task<bool> TransactionNotifier::deleteTransaction(QString id)
{
    if (!permitted(StoreRight::remove))
        co_return false;
    AppContext& c = context();
    // Checked before the id is hidden, so this refusal has nothing to undo.
    if (ledger_rows::isPostedByABookedVoucher(c.service<OfflineDatabase>().connection(), id)) {
        setOutcome(StoreOutcome::refused(ledger_rows::kPostedByVoucher));
        co_return false;
    }
    auto& deleted = c.service<DeletedEntryIds>();
    // Hidden before the first wait, so a list read while the delete is under way already leaves
    // the entry out. A refused or unsaved delete takes the id out again.
    deleted.add(id);
    // Such an id names a party, not a stored row, so it skips the entry lookups below.
    if (id.startsWith(kOpeningPrefix))
        co_return co_await deleteOpeningBalance(id);
    const QPointer<TransactionNotifier> self(this);
    // c and deleted belong to the context, which may end during a wait; the token tells when they
    // can no longer be touched.
    const auto alive = c.aliveToken();
    // The ledger's own entry first, listed or not: one with a cash-book copy is deleted as the
    // ledger's entry (its recycle-bin copy a party entry), not as the copy.
    std::optional<TransactionModel> found = storedEntry(id);
    if (!found) {
        QCoro::Task<std::optional<bool>> elsewhere = deleteShownElsewhere(id);
        const std::optional<bool> answer = co_await elsewhere;
        if (answer) {
            // A refused delete hides nothing.
            if (!*answer && !alive.expired())
                deleted.remove(id);
            co_return *answer;
        }
        // Not listed: a stored row may still be there (a list not loaded yet).
        QCoro::Task<std::optional<QVariantMap>> reading = c.service<OfflineRepository>().getById(kTable, id);
        const std::optional<QVariantMap> row = co_await reading;
        if (!self || alive.expired())
            co_return false;
        if (row)
            found = TransactionModel::fromRow(*row);
        // Also reached when a row was found but could not be read as an entry.
        if (!found) {
            deleted.remove(id);
            setOutcome(StoreOutcome::notSaved(kNotFound));
            co_return false;
        }
    }
    const TransactionModel t = *found;
    // The goods of its item lines, its cash-book copy and the recycle bin's copy (which keeps
    // what the goods-back moved, for a restore) are stored with the delete, or none is.
    RemovedAlongside copy = [this, &c, t](QString business, std::optional<TransactionModel>) {
        // The order matters: giveBack fills given, and only then can the bin's copy take it in
        // under kGivenBack. With no giveBack set, or nothing given back, the key is left out.
        LocalUnitOfWork unit;
        QJsonArray given;
        if (const EntryGoods& goods = EntryGoods::current(); goods.giveBack)
            unit.append(goods.giveBack(c, t.id, business, given));
        // Asked of the table, as the cash book's list may not be loaded yet.
        if (hasCashCopy(c.service<OfflineDatabase>().connection(), t.id))
            unit.append(cashCopyRemoveWrites(t.id));
        QJsonObject data = t.toJson();
        if (!given.isEmpty())
            data.insert(EntryGoods::kGivenBack, given);
        unit.append(recycleBinProvider(c.scope()).itemWrites(binCopy(data, entryTitle(t), t.amount, gave(t)), business));
        return unit;
    };
    AfterRemoved after = [this, t](QString, std::optional<TransactionModel>) { return afterDeleted(t); };
    QCoro::Task<bool> removing = removeRecord(id, std::move(copy), std::move(after));
    const bool removed = co_await removing;
    if (alive.expired())
        co_return removed;
    // A failed removal shows the entry again; a stored one is told to the readers of an unloaded
    // list.
    if (!removed)
        deleted.remove(id);
    else if (self)
        changedUnlisted();
    co_return removed;
}

// Deletes an opening balance that is the party's cached balance, together with the stored entries
// marked as opening balance. The id gives the party, the worker reads those entries, and one unit
// stores all the changes. Only then does the roster pass on that the balance in memory is to be
// cleared.
QCoro::Task<bool> TransactionNotifier::deleteOpeningBalance(QString id)
{
    AppContext& context = this->context();
    auto& deleted = context.service<DeletedEntryIds>();
    const QPointer<TransactionNotifier> self(this);
    const auto alive = context.aliveToken();
    // Declared outside the try, so the clean-up after it knows which ids to release, however far
    // the steps came.
    QList<TransactionModel> stored;
    try {
        QString partyId = id;
        const bool namedSupplier = partyId.startsWith(kSupplierOpeningPrefix);
        // opening_supp_42 gives party 42 as a supplier; opening_42 gives 42 too, and the roster
        // then decides the kind.
        partyId.remove(0, namedSupplier ? kSupplierOpeningPrefix.size() : kOpeningPrefix.size());
        const PartyRosterNotifier& parties = partyRosterProvider(context.scope());
        const auto supplierParty = parties.party(PartyKind::supplier, partyId);
        const auto customerParty = parties.party(PartyKind::customer, partyId);
        // Without the supplier prefix, an id found among the suppliers counts as a supplier, even
        // if the customers hold it too.
        const bool supplier = namedSupplier || supplierParty.has_value();
        const auto party = supplier ? supplierParty : customerParty;

        // The stored opening entries of the party, by their marker, read by the party's index.
        QCoro::Task<QString> askingFirst = record_store_steps::business(context);
        const QString owning = co_await askingFirst;
        if (!self || alive.expired())
            co_return false;
        const PartyKind kind = supplier ? PartyKind::supplier : PartyKind::customer;
        // Captures by value, as it runs on the database worker, away from this function's locals.
        std::function<QList<TransactionModel>(SqliteConnection&)> read = [owning, kind, partyId](SqliteConnection& c) {
            return party_entries::bookedOn(c, owning, kind, partyId);
        };
        QCoro::Task<QueryOutcome<QList<TransactionModel>>> reading = worker_read::onWorker<QList<TransactionModel>>(
            context, QStringLiteral("Opening entries"), QStringLiteral("The party's entries could not be read"), std::move(read));
        const QueryOutcome<QList<TransactionModel>> booked = co_await std::move(reading);
        if (!self || alive.expired())
            co_return false;
        if (!booked.ok())
            throw std::runtime_error(booked.error.toStdString());
        // Entries already in deleted belong to another delete; taken in here, they would be shown
        // again if this one failed.
        for (const TransactionModel& t : *booked.value)
            if (t.isOpeningBalance && !deleted.contains(t.id))
                stored.append(t);
        // Either one is enough to go on: a party missing from the roster may still have stored
        // opening entries, and a listed one may have only its cached balance.
        if (!party && stored.isEmpty()) {
            deleted.remove(id);
            setOutcome(StoreOutcome::notSaved(kNotFound));
            co_return false;
        }

        const Money cached = party ? party->cachedBalance : Money();
        const bool credit = cached.isPositive();
        const QString owner = customerParty ? customerParty->businessId : supplierParty ? supplierParty->businessId : QString();
        const QJsonObject data = openingCopy(id, owner, supplier, partyId, cached);
        QCoro::Task<QString> asking = record_store_steps::business(context);
        const QString business = co_await asking;
        if (!self || alive.expired())
            co_return false;

        // The party's balance, its stored opening entries and the recycle bin's copy are stored
        // together, or none of them is.
        LocalUnitOfWork unit = cachedBalanceResetWrites(supplier, partyId);
        for (const TransactionModel& t : stored) {
            deleted.add(t.id);
            unit.append(removeWritesOf(t.id));
        }
        unit.append(recycleBinProvider(context.scope()).itemWrites(binCopy(data, TransactionModel::kOpeningBalance, cached.abs(), credit), business));
        QCoro::Task<bool> storing = record_store_steps::store(context, std::move(unit));
        const bool storedAll = co_await storing;
        if (!self || alive.expired())
            co_return storedAll;
        // The roster is told only after storing: the party store then zeroes its record in memory,
        // which must not show 0 while the table keeps the old balance.
        if (storedAll) {
            changedUnlisted();
            partyRosterProvider(context.scope()).clearOpeningBalance(supplier ? PartyKind::supplier : PartyKind::customer, partyId);
            co_return true;
        }
        notice(QStringLiteral("Error deleting synthesized opening balance: "), QStringLiteral("the local tables refused the delete of ") + id);
        setOutcome(StoreOutcome::notSaved(kNotSaved));
    } catch (...) {
        notice(QStringLiteral("Error deleting synthesized opening balance: "), error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(kNotSaved));
    }
    // Reached by a refused store and by an exception alike; both show the entries again.
    for (const TransactionModel& t : stored)
        deleted.remove(t.id);
    deleted.remove(id);
    co_return false;
}

// Follows a stored delete. For an opening balance the party's cached balance goes to 0 in memory
// and in its row, or it would still show the deleted amount.
QCoro::Task<> TransactionNotifier::afterDeleted(TransactionModel t)
{
    AppContext& c = context();
    const QPointer<TransactionNotifier> self(this);
    if (t.isOpeningBalance && (t.customerId || t.supplierId)) {
        // An entry with both ids counts as the customer's.
        const bool supplier = !t.customerId && t.supplierId;
        const QString party = supplier ? *t.supplierId : *t.customerId;
        partyRosterProvider(c.scope()).clearOpeningBalance(supplier ? PartyKind::supplier : PartyKind::customer, party);
        QCoro::Task<> resetting = resetCachedBalance(supplier, party);
        co_await resetting;
    }
    // A copy listed in the cash book without a stored row leaves the list too.
    if (!self)
        co_return;
    auto& cash = cashEntryProvider(c.scope());
    if (cash.contains(t.id))
        cash.dropEntry(t.id);
}

// The cash book's half of a delete, for the caller to store with the ledger's. Its list and the
// push follow only once the unit is stored, so a failed unit leaves the cash book's list as it
// was.
LocalUnitOfWork TransactionNotifier::cashCopyRemoveWrites(const QString& id)
{
    AppContext& c = context();
    LocalUnitOfWork unit;
    unit.remove(CashEntryNotifier::kTable, id);
    // c is a plain reference, so the token is looked at before it is used. The push is sent even
    // when the store is gone, only without a callback for a refusal.
    unit.onStored([&c, alive = c.aliveToken(), self = QPointer(this), id] {
        if (alive.expired())
            return;
        auto& cash = cashEntryProvider(c.scope());
        if (cash.contains(id))
            cash.dropEntry(id);
        pushDeleteInBackground(c, CashEntryNotifier::kTable, id, QStringLiteral("Direct cash_entries delete"),
                               self ? self->restoreOnRefusal(id) : std::function<void()>());
    });
    return unit;
}

// Changes nothing by itself: the row goes to 0 when the caller stores the unit, and a push follows
// only if the device is online then.
LocalUnitOfWork TransactionNotifier::cachedBalanceResetWrites(bool supplier, const QString& partyId)
{
    AppContext& context = this->context();
    const QString table = supplier ? QStringLiteral("suppliers") : QStringLiteral("customers");
    LocalUnitOfWork unit;
    unit.update(table, partyId, {{QStringLiteral("cached_balance"), 0.0}});
    unit.onStored([&context, alive = context.aliveToken(), table, partyId, supplier] {
        if (!alive.expired() && context.service<ConnectivityService>().isOnline())
            pushInBackground(context, table, partyId,
                             supplier ? QStringLiteral("Direct supplier cached-balance reset") : QStringLiteral("Direct customer cached-balance reset"));
    });
    return unit;
}

// A failure is only logged, because the entry's delete is already stored and stands.
QCoro::Task<> TransactionNotifier::resetCachedBalance(bool supplier, QString partyId)
{
    QCoro::Task<bool> storing = record_store_steps::store(context(), cachedBalanceResetWrites(supplier, partyId));
    if (!co_await storing)
        notice(supplier ? QStringLiteral("Supplier cached-balance reset notice: ") : QStringLiteral("Customer cached-balance reset notice: "),
               QStringLiteral("the local row was not stored"));
}

} // namespace tv
