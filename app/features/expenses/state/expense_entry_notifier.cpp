#include "expense_entry_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/services/expense_storage.h"
#include "features/expenses/state/expense_restore.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <stdexcept>

namespace tv {

namespace {

const QString kNoun = QStringLiteral("expense entry");

RecordTable expenseTable()
{
    return {.name = ExpenseEntryNotifier::kTable,
            .noun = kNoun,
            .orderBy = QStringLiteral("expense_date"),
            .ascending = false,
            .newFirst = true,
            .removeRefused = ExpenseEntryNotifier::kDeleteRefused,
            .notSaved = ExpenseEntryNotifier::kNotSaved};
}

QVariant orNull(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// The recycle bin's copy of an entry.
RecycleBinNotifier::NewItem binItemOf(const ExpenseEntryModel& entry)
{
    const QString category = entry.category.value_or(QString()).trimmed();
    return {.entityType = QStringLiteral("expense"),
            .moduleCategory = QStringLiteral("cash_expense"),
            .title = QStringLiteral("Expense: ") + recycleBinLabel(entry.description, category.isEmpty() ? QStringLiteral("Expense") : category),
            .amountOrDetails = recycleBinAmount(entry.amount),
            .originalData = entry.toJson()};
}

// An entry as the local file holds it, by its key (and of the business, when one is given);
// none when it is not there or waits to be deleted. Throws when the file cannot be read.
std::optional<ExpenseEntryModel> storedEntry(SqliteConnection& c, const QString& id, const std::optional<QString>& business = std::nullopt)
{
    const QList<QVariantMap> rows = business
        ? c.query("SELECT * FROM expense_entries WHERE id = ? AND business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id, *business})
        : c.query("SELECT * FROM expense_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id});
    if (rows.isEmpty())
        return std::nullopt;
    QString error;
    std::optional<ExpenseEntryModel> stored = ExpenseEntryModel::fromJson(QJsonObject::fromVariantMap(rows.first()), &error);
    if (!stored)
        notice(QStringLiteral("Skipped unreadable expense entry row: "), error);
    return stored;
}

} // namespace

ExpenseEntryNotifier::ExpenseEntryNotifier(ProviderScope& scope, QObject* parent)
    : RecordStore(scope.context(), expenseTable(), parent), m_scope(scope)
{
}

QCoro::Task<> ExpenseEntryNotifier::load()
{
    if (m_wholeAsked)
        return RecordStore::load();
    changedUnlisted();
    return []() -> QCoro::Task<> { co_return; }();
}

void ExpenseEntryNotifier::resetState()
{
    RecordStore::resetState();
    if (m_wholeAsked)
        publish({});
}

void ExpenseEntryNotifier::changedUnlisted()
{
    if (!state().loaded())
        emit changed();
}

std::optional<ExpenseEntryModel> ExpenseEntryNotifier::entry(const QString& id) const
{
    if (std::optional<ExpenseEntryModel> listed = record(id))
        return listed;
    if (id.isEmpty())
        return std::nullopt;
    // By the table's key: one row, cheap on the window's thread even in a big book.
    try {
        return storedEntry(context().service<OfflineDatabase>().connection(), id);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Expense entry read notice: "), QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

void ExpenseEntryNotifier::placeNew(const ExpenseEntryModel& stored)
{
    if (state().loaded()) {
        RecordStore::placeNew(stored);
        return;
    }
    noteStored(stored, true);
    changedUnlisted();
}

void ExpenseEntryNotifier::placeEdited(const ExpenseEntryModel& stored)
{
    if (state().loaded()) {
        RecordStore::placeEdited(stored);
        return;
    }
    noteStored(stored, false);
    changedUnlisted();
}

void ExpenseEntryNotifier::followStored(const QString& business, const QStringList& ids, const QList<ExpenseEntryModel>& kept,
                                        const QStringList& gone)
{
    AppContext& c = context();
    c.service<ExpenseMirror>().changed(business, kTable, ids);
    ExpenseStorage& cache = c.service<ExpenseStorage>();
    QList<ExpenseEntryModel> cached = cache.loadEntries(business);
    const auto touched = [&](const ExpenseEntryModel& e) {
        return gone.contains(e.id) || std::any_of(kept.cbegin(), kept.cend(), [&e](const ExpenseEntryModel& k) { return k.id == e.id; });
    };
    cached.erase(std::remove_if(cached.begin(), cached.end(), touched), cached.end());
    cache.saveEntries(business, kept + cached);
}

QCoro::Task<bool> ExpenseEntryNotifier::addEntry(QString accountId, std::optional<QString> category, std::optional<QString> description,
                                                 QDateTime expenseDate, Money amount, std::optional<QString> partyId,
                                                 std::optional<QString> attachmentUrl)
{
    if (!permitted(StoreRight::add))
        co_return false;
    if (amount <= Money()) {
        setOutcome(StoreOutcome::refused(kAmountRequired));
        co_return false;
    }
    const Guard guard = this->guard();
    try {
        // An account page left open across a business switch books nothing into the new one.
        QCoro::Task<QString> asking = record_store_steps::business(context());
        const QString business = co_await asking;
        if (guard.gone())
            co_return false;
        const QVariant held = context().service<OfflineDatabase>().connection().scalar(
            "SELECT 1 FROM expense_accounts WHERE id = ? AND business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {accountId, business});
        if (held.isNull()) {
            setOutcome(StoreOutcome::refused(kNoAccount));
            co_return false;
        }
    } catch (const std::exception& e) {
        record_store_steps::log(table(), QStringLiteral("adding"), QString::fromUtf8(e.what()));
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }
    ExpenseEntryModel entry;
    entry.id = newUuid();
    entry.expenseAccountId = accountId;
    entry.category = category;
    entry.description = description;
    entry.expenseDate = expenseDate.isValid() ? expenseDate : Clock::instance().now();
    entry.amount = amount;
    entry.partyId = partyId;
    entry.attachmentUrl = attachmentUrl;
    MakeRow make = [entry](QString business) mutable -> QCoro::Task<NewRow> {
        entry.businessId = business;
        entry.createdAt = Clock::instance().now();
        co_return NewRow{entry.id, entry.toJson().toVariantMap(), ExpenseMirror::waitingWrites(business, kTable, {entry.id})};
    };
    AfterStored after = [this](QString business, ExpenseEntryModel stored) -> QCoro::Task<> {
        followStored(business, {stored.id}, {stored}, {});
        co_return;
    };
    co_return co_await addRecord(std::move(make), std::move(after));
}

QCoro::Task<bool> ExpenseEntryNotifier::updateEntry(ExpenseEntryModel changed)
{
    if (!permitted(StoreRight::edit))
        co_return false;
    if (changed.amount <= Money()) {
        setOutcome(StoreOutcome::refused(kAmountRequired));
        co_return false;
    }
    // An invalid date would be stored as an empty text: the entry would fall out of every range.
    if (!changed.expenseDate.isValid()) {
        setOutcome(StoreOutcome::refused(kDateRequired));
        co_return false;
    }
    const Guard guard = this->guard();
    QCoro::Task<bool> finding = heldByActiveBusiness(changed.id, false);
    const bool held = co_await finding;
    if (guard.gone())
        co_return false;
    if (!held) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    const QVariantMap columns{{QStringLiteral("amount"), changed.amount.toDouble()},
                              {QStringLiteral("party_id"), orNull(changed.partyId)},
                              {QStringLiteral("description"), orNull(changed.description)},
                              {QStringLiteral("category"), orNull(changed.category)},
                              {QStringLiteral("attachment_url"), orNull(changed.attachmentUrl)},
                              {QStringLiteral("expense_date"), changed.expenseDate.toString(Qt::ISODateWithMs)}};
    MakeEdit edit = [columns, id = changed.id](QString business, std::optional<ExpenseEntryModel>) -> QCoro::Task<Changed> {
        co_return Changed{columns, ExpenseMirror::waitingWrites(business, kTable, {id})};
    };
    AfterStored after = [this](QString business, ExpenseEntryModel stored) -> QCoro::Task<> {
        followStored(business, {stored.id}, {stored}, {});
        co_return;
    };
    co_return co_await editRecord(changed.id, std::move(edit), std::move(after));
}

QCoro::Task<bool> ExpenseEntryNotifier::heldByActiveBusiness(QString id, bool unknownHeld)
{
    AppContext& c = context();
    QString business;
    try {
        QCoro::Task<QString> asking = record_store_steps::business(c);
        business = co_await asking;
        SqliteConnection& db = c.service<OfflineDatabase>().connection();
        if (storedEntry(db, id, business))
            co_return true;
        // Not in the file at all (another list's id): the caller's rule decides.
        co_return unknownHeld && db.scalar("SELECT 1 FROM expense_entries WHERE id = ?", {id}).isNull();
    } catch (const std::exception& e) {
        notice(QStringLiteral("Expense entry read notice: "), QString::fromUtf8(e.what()));
    }
    // Unreadable: the store's own steps meet the file and say so.
    co_return true;
}

QCoro::Task<bool> ExpenseEntryNotifier::deleteEntry(QString id)
{
    if (!permitted(StoreRight::remove))
        co_return false;
    const Guard guard = this->guard();
    // An entry of another business (a page left open across a switch) is not this book's to
    // delete; an id the file does not hold is still deleted, its delete queued.
    QCoro::Task<bool> finding = heldByActiveBusiness(id, true);
    const bool held = co_await finding;
    if (guard.gone())
        co_return false;
    if (!held) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    ProviderScope* scope = &m_scope;
    // The recycle bin's copy and the older table's copy go in the delete's own transaction, so
    // the entry is never gone without the copy to put it back from.
    RemovedAlongside alongside = [this, scope, id](QString business, std::optional<ExpenseEntryModel> listed) -> LocalUnitOfWork {
        LocalUnitOfWork unit = ExpenseMirror::waitingWrites(business, kTable, {id});
        unit.remove(kCopyTable, id);
        const std::optional<ExpenseEntryModel> found = listed ? listed : entry(id);
        if (found) {
            RecycleBinNotifier::NewItem item = binItemOf(*found);
            item.originalData = binCopyOf(*found);
            unit.append(recycleBinProvider(*scope).itemWrites(item, business));
        }
        return unit;
    };
    AfterRemoved after = [this](QString removed, std::optional<ExpenseEntryModel>) -> QCoro::Task<> {
        AppContext& c = context();
        QCoro::Task<QString> asking = record_store_steps::business(c);
        const QString business = co_await asking;
        c.service<ExpenseMirror>().changed(business, kTable, {removed});
        c.service<ExpenseStorage>().removeEntry(business, removed);
    };
    co_return co_await removeRecord(std::move(id), std::move(alongside), std::move(after));
}

QJsonObject ExpenseEntryNotifier::binCopyOf(const ExpenseEntryModel& entry) const
{
    QJsonObject copy = entry.toJson();
    try {
        const QVariant status = context().service<OfflineDatabase>().connection().scalar("SELECT _sync_status FROM expense_entries WHERE id = ?", {entry.id});
        if (status.toString() == QLatin1String("pending_create"))
            copy.insert(kNeverSent, true);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Expense entry read notice: "), QString::fromUtf8(e.what()));
    }
    return copy;
}

QCoro::Task<bool> ExpenseEntryNotifier::restoreEntry(ExpenseEntryModel deleted, bool neverSent)
{
    if (!permitted(StoreRight::add))
        co_return false;
    if (deleted.id.isEmpty() || deleted.amount <= Money()) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    AppContext& c = context();
    const Guard guard = this->guard();
    QCoro::Task<std::optional<QString>> finding = restoringBusiness(kNotSaved);
    const std::optional<QString> found = co_await finding;
    if (!found || guard.gone())
        co_return false;
    const QString business = *found;
    // From here to the store no wait: what the file said is what the transaction finds (a delete
    // sent meanwhile by the push makes its withdrawal throw, and nothing is stored).
    LocalUnitOfWork unit;
    QList<ExpenseEntryModel> shown;
    try {
        SqliteConnection& db = c.service<OfflineDatabase>().connection();
        // Its account as it is back: under its own id, or under the id a restore derived for it.
        QString account = deleted.expenseAccountId;
        const auto live = [&db](const QString& id) {
            return !db.scalar("SELECT 1 FROM expense_accounts WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id}).isNull();
        };
        if (!live(account)) {
            account = expense_restore::restoredIdOf(deleted.expenseAccountId);
            if (!live(account)) {
                setOutcome(StoreOutcome::refused(kAccountGone));
                co_return false;
            }
        }
        QSet<QString> unknown;
        if (neverSent)
            unknown.insert(deleted.id);
        unit = entriesRestore({deleted}, unknown, account, business, &shown);
    } catch (const std::exception& e) {
        record_store_steps::log(table(), QStringLiteral("restoring"), QString::fromUtf8(e.what()));
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }
    // Back already (a restore on another counter came first): nothing to do.
    if (shown.isEmpty())
        co_return true;
    QCoro::Task<bool> storing = record_store_steps::store(c, std::move(unit));
    if (!co_await storing) {
        record_store_steps::log(table(), QStringLiteral("restoring"), QStringLiteral("the local table refused ") + deleted.id);
        if (!guard.gone())
            setOutcome(StoreOutcome::notSaved(record_store_steps::diskWasFull(c) ? kDiskFull : kNotSaved));
        co_return false;
    }
    if (!guard.gone())
        entriesChanged(business, shown, {});
    co_return true;
}

LocalUnitOfWork ExpenseEntryNotifier::accountEntriesRemoval(const QString& accountId, QList<ExpenseEntryModel>* taken)
{
    // Throws when the file cannot be read: the account's delete then stores nothing.
    SqliteConnection& c = context().service<OfflineDatabase>().connection();
    const QList<QVariantMap> rows = c.query(
        "SELECT * FROM expense_entries WHERE expense_account_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' ORDER BY expense_date DESC, id",
        {accountId});
    LocalUnitOfWork unit;
    QStringList ids;
    int unreadable = 0;
    for (const QVariantMap& row : rows) {
        QString error;
        const std::optional<ExpenseEntryModel> e = ExpenseEntryModel::fromJson(QJsonObject::fromVariantMap(row), &error);
        const QString id = row.value(QStringLiteral("id")).toString();
        if (!e) {
            // Deleted with its account all the same; its copy cannot be made.
            ++unreadable;
            notice(QStringLiteral("Skipped unreadable expense entry row: "), error);
        } else if (taken) {
            taken->append(*e);
        }
        unit.append(removeWritesOf(id));
        unit.remove(kCopyTable, id);
        ids.append(id);
    }
    const QVariant business = rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("business_id"));
    unit.append(ExpenseMirror::waitingWrites(business.toString(), kTable, ids));
    if (unreadable > 0)
        notice(QStringLiteral("Expense account delete notice: "), QStringLiteral("%1 unreadable entries deleted without a copy").arg(unreadable));
    return unit;
}

LocalUnitOfWork ExpenseEntryNotifier::entriesRestore(const QList<ExpenseEntryModel>& entries, const QSet<QString>& neverSent,
                                                     const QString& accountId, const QString& business, QList<ExpenseEntryModel>* shown)
{
    SqliteConnection& db = context().service<OfflineDatabase>().connection();
    LocalUnitOfWork unit;
    QStringList ids;
    for (ExpenseEntryModel e : entries) {
        const expense_restore::Return way = expense_restore::wayBack(db, kTable, e.id, neverSent.contains(e.id));
        if (way.way == expense_restore::Way::back)
            continue;
        e.id = way.id;
        if (way.way == expense_restore::Way::withdraw) {
            unit.append(expense_restore::withdrawal(kTable, e.id));
            unit.append(expense_restore::withdrawal(kCopyTable, e.id, true));
            // Its account came back under an id of its own.
            const QVariant booked = db.scalar("SELECT expense_account_id FROM expense_entries WHERE id = ?", {e.id});
            if (booked.toString() != accountId)
                unit.append(editWritesOf(e.id, {{QStringLiteral("expense_account_id"), accountId}}));
            unit.onStored([guard = this->guard(), this, id = e.id] {
                if (guard.gone())
                    return;
                if (const std::optional<ExpenseEntryModel> back = entry(id))
                    placeNew(*back);
            });
        } else {
            e.businessId = business;
            if (!e.createdAt)
                e.createdAt = Clock::instance().now();
            e.expenseAccountId = accountId;
            unit.append(addWritesOf(e.id, e.toJson().toVariantMap()));
        }
        e.expenseAccountId = accountId;
        ids.append(e.id);
        if (shown)
            shown->append(e);
    }
    if (!ids.isEmpty())
        unit.append(ExpenseMirror::waitingWrites(business, kTable, ids));
    return unit;
}

void ExpenseEntryNotifier::entriesChanged(const QString& business, const QList<ExpenseEntryModel>& stored, const QStringList& gone)
{
    QStringList ids = gone;
    for (const ExpenseEntryModel& e : stored)
        ids.append(e.id);
    followStored(business, ids, stored, gone);
}

ExpenseEntryNotifier& expenseEntriesProvider(ProviderScope& scope)
{
    return keptRecordStore<ExpenseEntryNotifier>(scope, [&scope] { return new ExpenseEntryNotifier(scope); });
}

ExpenseEntryNotifier& expenseEntriesProvider()
{
    return expenseEntriesProvider(AppContext::current().scope());
}

QList<ExpenseEntryModel> expensesProvider(ProviderScope& scope)
{
    return expenseEntriesProvider(scope).state().listOrEmpty();
}

} // namespace tv

#include "moc_expense_entry_notifier.cpp"
