/*
 * Adds, edits, deletes and restores expense accounts on top of RecordStore, and keeps the device
 * copy, the mirror documents and the entry store in step with them. A change hands the base class
 * one step that builds its writes, with the mirror's waiting ids among them, and another that runs
 * once they are stored and tells the other services. Deleting and restoring treat an account and
 * its entries as one LocalUnitOfWork. Loading shows the device copy, reads the table, and then
 * lets the mirror fill in what is missing. Coroutines that go on using this object after a wait
 * mostly check a guard first, since the store may be gone or the business switched by then.
 */
#include "expense_account_notifier.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/services/expense_storage.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/expenses/state/expense_restore.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace tv {

namespace {

// The order asked of the table is the one newestFirst() gives the device copy, so the list does
// not jump when the table's read replaces the copy.
RecordTable accountTable()
{
    return {.name = ExpenseAccountNotifier::kTable,
            .noun = QStringLiteral("expense account"),
            .orderBy = QStringLiteral("created_at"),
            .ascending = false,
            .newFirst = true,
            .notSaved = ExpenseAccountNotifier::kNotSaved};
}

// Blank text counts as no description: "  rent " becomes "rent", and "   " becomes nullopt.
std::optional<QString> givenText(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

QList<ExpenseAccountModel> newestFirst(QList<ExpenseAccountModel> list)
{
    std::stable_sort(list.begin(), list.end(), [](const ExpenseAccountModel& a, const ExpenseAccountModel& b) { return a.createdAt > b.createdAt; });
    return list;
}

} // namespace

ExpenseAccountNotifier::ExpenseAccountNotifier(ProviderScope& scope, QObject* parent)
    : RecordStore(scope.context(), accountTable(), parent), m_scope(scope)
{
    // The constructor cannot wait, so the first read is started here and ends on its own; users of
    // the store must cope with a list that is not loaded yet.
    startDetached(loadAccounts());
}

QCoro::Task<> ExpenseAccountNotifier::load()
{
    AppContext& c = context();
    const Guard guard = this->guard();
    QString business;
    // When no business can be found the name stays empty: the table is still read below, but the
    // device copy and the mirror are left alone.
    try {
        QCoro::Task<QString> asking = record_store_steps::business(c);
        business = co_await asking;
    } catch (...) {
    }
    if (guard.stale())
        co_return;
    // The device's copy paints first; the table's read replaces it whole.
    if (!state().loaded() && !business.isEmpty()) {
        // Runs just while nothing is loaded, so a later reload does not put the older copy over a
        // list already shown.
        QList<ExpenseAccountModel> cached = c.service<ExpenseStorage>().loadAccounts(business);
        if (!cached.isEmpty())
            publish(newestFirst(std::move(cached)));
    }
    QCoro::Task<> reading = RecordStore::load();
    co_await reading;
    if (guard.stale() || business.isEmpty())
        co_return;
    // Taken from the state after the table's read, so accounts that are gone from the table leave
    // the copy as well.
    c.service<ExpenseStorage>().saveAccounts(business, state().listOrEmpty());
    // Changes an earlier run stored but had not yet written into the documents.
    c.service<ExpenseMirror>().resume();
    // Offline there is no document to fetch. The resume() above comes before this check, so it is
    // asked for in both cases.
    if (!c.service<ConnectivityService>().isOnline())
        co_return;
    // What only the older counters' documents hold comes in; each fill reads the stores again
    // when it changed anything.
    ExpenseMirror& mirror = c.service<ExpenseMirror>();
    QCoro::Task<ExpenseMirror::Fill> accounts = mirror.fillFrom(business, kTable);
    co_await accounts;
    // The fill names its business, so a switch meanwhile does not stop it.
    if (guard.gone())
        co_return;
    QCoro::Task<ExpenseMirror::Fill> entries = mirror.fillFrom(business, ExpenseEntryNotifier::kTable);
    co_await entries;
}

// Call it once the row is stored and the state shows it: the device copy is replaced with the
// whole current list, not with the single record.
void ExpenseAccountNotifier::followStored(const QString& business, const QString& id)
{
    AppContext& c = context();
    c.service<ExpenseMirror>().changed(business, kTable, {id});
    c.service<ExpenseStorage>().saveAccounts(business, state().listOrEmpty());
}

// Answers from the list in memory, so an account that is not loaded counts as not held. A failure
// to learn the active business also gives false, and the callers then refuse the change as not
// found.
QCoro::Task<bool> ExpenseAccountNotifier::heldByActiveBusiness(QString id)
{
    const std::optional<ExpenseAccountModel> held = account(id);
    if (!held)
        co_return false;
    // An account page left open across a business switch changes nothing in the new one.
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context());
        const QString business = co_await asking;
        // An account without a business is accepted in whichever is active; one of business A is
        // turned down while B is active.
        co_return held->businessId.isEmpty() || held->businessId == business;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> ExpenseAccountNotifier::addAccount(QString name, std::optional<QString> description)
{
    if (!permitted(StoreRight::add))
        co_return false;
    name = name.trimmed();
    if (name.isEmpty()) {
        setOutcome(StoreOutcome::refused(kNameRequired));
        co_return false;
    }
    // The id is made here, so the row and the mirror's waiting id below name the same account.
    ExpenseAccountModel account{.id = newUuid(), .name = name, .description = givenText(description)};
    // The business and the creation time are filled in when the base class calls this step, which
    // is why the lambda changes its own copy of the account.
    MakeRow make = [account](QString business) mutable -> QCoro::Task<NewRow> {
        account.businessId = business;
        account.createdAt = Clock::instance().now();
        // The waiting id travels with the row, so the mirror learns of the account after a restart
        // even if followStored() was not reached.
        co_return NewRow{account.id, account.toJson().toVariantMap(), ExpenseMirror::waitingWrites(business, kTable, {account.id})};
    };
    AfterStored after = [this](QString business, ExpenseAccountModel stored) -> QCoro::Task<> {
        followStored(business, stored.id);
        co_return;
    };
    co_return co_await addRecord(std::move(make), std::move(after));
}

QCoro::Task<bool> ExpenseAccountNotifier::editAccount(QString id, QString name, std::optional<QString> description)
{
    if (!permitted(StoreRight::edit))
        co_return false;
    name = name.trimmed();
    if (name.isEmpty()) {
        setOutcome(StoreOutcome::refused(kNameRequired));
        co_return false;
    }
    // Taken before the wait, so that the check after it can tell whether this object still exists
    // before its outcome is set.
    const Guard guard = this->guard();
    QCoro::Task<bool> finding = heldByActiveBusiness(id);
    const bool held = co_await finding;
    if (guard.gone())
        co_return false;
    if (!held) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    const std::optional<QString> text = givenText(description);
    // A blank description is given as a null value, so an edit can clear an earlier text. The
    // other columns are not named here.
    const QVariantMap columns{{QStringLiteral("name"), name}, {QStringLiteral("description"), text ? QVariant(*text) : QVariant()}};
    // Copies the id, which must happen before the id is moved into editRecord() below.
    MakeEdit edit = [columns, id](QString business, std::optional<ExpenseAccountModel>) -> QCoro::Task<Changed> {
        co_return Changed{columns, ExpenseMirror::waitingWrites(business, kTable, {id})};
    };
    AfterStored after = [this](QString business, ExpenseAccountModel stored) -> QCoro::Task<> {
        followStored(business, stored.id);
        co_return;
    };
    co_return co_await editRecord(std::move(id), std::move(edit), std::move(after));
}

QCoro::Task<bool> ExpenseAccountNotifier::deleteAccount(QString id)
{
    if (!permitted(StoreRight::remove))
        co_return false;
    const Guard guard = this->guard();
    QCoro::Task<bool> finding = heldByActiveBusiness(id);
    const bool ours = co_await finding;
    if (guard.gone())
        co_return false;
    // Looked up again after the wait, since the list may have changed meanwhile. This full record
    // is what goes into the recycle bin.
    const std::optional<ExpenseAccountModel> held = account(id);
    if (!ours || !held) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    ProviderScope* scope = &m_scope;
    // Shared by the two steps below: the first fills it while building the removal, the second
    // reads the ids from it after the account is gone. Shared ownership keeps it alive until both
    // are done.
    auto taken = std::make_shared<QList<ExpenseEntryModel>>();
    // The account, its entries and the one recycle-bin item that keeps them all, in one
    // transaction: a crash or a refused row leaves the book as it was.
    RemovedAlongside alongside = [scope, held, taken](QString business, std::optional<ExpenseAccountModel>) -> LocalUnitOfWork {
        ExpenseEntryNotifier& entries = expenseEntriesProvider(*scope);
        // Must run before the loop below, which makes the bin copies from the entries this call
        // puts into "taken".
        LocalUnitOfWork unit = entries.accountEntriesRemoval(held->id, taken.get());
        unit.append(ExpenseMirror::waitingWrites(business, kTable, {held->id}));
        QJsonArray kept;
        for (const ExpenseEntryModel& e : std::as_const(*taken))
            kept.append(entries.binCopyOf(e));
        QJsonObject account = held->toJson();
        // Read while the unit is still being built, so the row is still there to ask.
        // "pending_create" means its creation has not reached the backend; the mark goes into the
        // bin copy.
        const QVariant status = scope->context().service<OfflineDatabase>().connection().scalar("SELECT _sync_status FROM expense_accounts WHERE id = ?", {held->id});
        if (status.toString() == QLatin1String("pending_create"))
            account.insert(ExpenseEntryNotifier::kNeverSent, true);
        const QJsonObject original{{"account", account}, {"entries", kept}};
        // The bin item belongs to the same unit as the deletes, so there is no moment with the
        // account gone and no copy to restore. An account with 3 entries gets "3 entries" as its
        // details.
        unit.append(recycleBinProvider(*scope).itemWrites({.entityType = kBinKind,
                                                           .moduleCategory = QStringLiteral("cash_expense"),
                                                           .title = QStringLiteral("Expense account: ") + held->name,
                                                           .amountOrDetails = QStringLiteral("%1 entries").arg(taken->size()),
                                                           .originalData = original},
                                                          business));
        return unit;
    };
    // This step is given the removed id but no business, so it asks for the active one again.
    AfterRemoved after = [this, scope, taken](QString removed, std::optional<ExpenseAccountModel>) -> QCoro::Task<> {
        AppContext& c = context();
        QCoro::Task<QString> asking = record_store_steps::business(c);
        const QString business = co_await asking;
        c.service<ExpenseMirror>().changed(business, kTable, {removed});
        c.service<ExpenseStorage>().removeAccount(business, removed);
        QStringList gone;
        for (const ExpenseEntryModel& e : std::as_const(*taken))
            gone.append(e.id);
        // The ids go in as the last argument, the deleted ones; restoreAccount() passes its
        // entries in the place left empty here.
        expenseEntriesProvider(*scope).entriesChanged(business, {}, gone);
    };
    co_return co_await removeRecord(std::move(id), std::move(alongside), std::move(after));
}

QCoro::Task<bool> ExpenseAccountNotifier::restoreAccount(ExpenseAccountModel restored, QList<ExpenseEntryModel> entries, QSet<QString> neverSent)
{
    if (!permitted(StoreRight::add))
        co_return false;
    // A bin copy without an id or a name cannot become an account again, so it is refused before
    // anything is read or written.
    if (restored.id.isEmpty() || restored.name.trimmed().isEmpty()) {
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
    ExpenseEntryNotifier& entryStore = expenseEntriesProvider(m_scope);
    // The account and its entries come back in one transaction, each under its own id while the
    // file allows (its delete still waits, or the backend never knew it), else under the id every
    // counter derives from it; a delete sent by the push meanwhile makes the transaction fail
    // whole. From here to the store no wait, so the file is as it was read.
    LocalUnitOfWork unit;
    // Filled by entriesRestore() while the unit is built, and handed to the entry store once the
    // unit is stored.
    QList<ExpenseEntryModel> shown;
    try {
        SqliteConnection& db = c.service<OfflineDatabase>().connection();
        const expense_restore::Return way = expense_restore::wayBack(db, kTable, restored.id, neverSent.contains(restored.id));
        // The id may differ from the deleted account's. It must be set before any write is built,
        // since the account's row, the waiting id and the entries below all use it.
        restored.id = way.id;
        if (way.way == expense_restore::Way::withdraw) {
            unit.append(expense_restore::withdrawal(kTable, restored.id));
            // Reads the row back after the store, so the list shows what the file holds and not
            // the bin's copy. The callback runs later, hence its own guard check; a row that is
            // missing or unreadable is not placed.
            unit.onStored([guard, this, id = restored.id] {
                if (guard.gone())
                    return;
                const QList<QVariantMap> rows = context().service<OfflineDatabase>().connection().query("SELECT * FROM expense_accounts WHERE id = ?", {id});
                if (const std::optional<ExpenseAccountModel> back = rows.isEmpty() ? std::nullopt : ExpenseAccountModel::fromJson(QJsonObject::fromVariantMap(rows.first())))
                    placeNew(*back);
            });
        } else if (way.way == expense_restore::Way::insert) {
            // The row is written anew, so it belongs to the business restoring it, whatever the
            // bin copy said.
            restored.businessId = business;
            unit.append(addWritesOf(restored.id, restored.toJson().toVariantMap()));
        }
        // With Way::back the account needs no write of its own, so no waiting id is noted for it;
        // its entries may still have some.
        if (way.way != expense_restore::Way::back)
            unit.append(ExpenseMirror::waitingWrites(business, kTable, {restored.id}));
        unit.append(entryStore.entriesRestore(entries, neverSent, restored.id, business, &shown));
    } catch (const std::exception& e) {
        // Reached while the unit is still being built, so nothing has been stored and the book is
        // as it was.
        record_store_steps::log(table(), QStringLiteral("restoring"), QString::fromUtf8(e.what()));
        setOutcome(StoreOutcome::notSaved(kNotSaved));
        co_return false;
    }
    // An empty unit means there was nothing left to bring back; that counts as success, and the
    // notices below still go out.
    if (!unit.isEmpty()) {
        QCoro::Task<bool> storing = record_store_steps::store(c, std::move(unit));
        if (!co_await storing) {
            record_store_steps::log(table(), QStringLiteral("restoring"), QStringLiteral("the local table refused ") + restored.id);
            // A full disk gets its own message, because the user can do something about it.
            if (!guard.gone())
                setOutcome(StoreOutcome::notSaved(record_store_steps::diskWasFull(c) ? kDiskFull : kNotSaved));
            co_return false;
        }
    }
    // The unit is stored by now, so the answer is true even though this object is gone; just the
    // notices to the other services are left out.
    if (guard.gone())
        co_return true;
    followStored(business, restored.id);
    entryStore.entriesChanged(business, shown, {});
    co_return true;
}

ExpenseAccountNotifier& expenseAccountsProvider(ProviderScope& scope)
{
    return keptRecordStore<ExpenseAccountNotifier>(scope, [&scope] { return new ExpenseAccountNotifier(scope); });
}

} // namespace tv

#include "moc_expense_account_notifier.cpp"
