/*
 * Keeps the staff register in memory and on file, and carries its changes into the staff storage's
 * copies. Adding, editing, deleting and restoring check their input first, then hand the record
 * store the row, the columns or the unit of work to write, and bring the copies up to date only
 * after that write is stored. A load passes the whole list to the storage and starts its cloud
 * sync, and members recovered by that sync lead back to another load. Guards taken before a wait
 * keep a late result from touching state that has moved on.
 */
#include "staff_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_restore.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/start_only.h"
#include "core/utils/text_values.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/staff/data/staff_tables.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_payment_records.h"
#include "features/staff/state/staff_payments_notifier.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {

// Blank text counts as not given: "  " gives no value and " 42 " gives "42".
std::optional<QString> givenText(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// No amount becomes an invalid QVariant, which is bound as null, so a salary never given stays
// distinct from a salary of 0.
QVariant orNull(const std::optional<Money>& amount)
{
    return amount ? QVariant(amount->toDouble()) : QVariant();
}

// The id of the app user whose mobile number is the phone's digits, when the backend knows one.
QCoro::Task<QString> profileIdOf(AppContext& context, QString phone)
{
    // "0300-12 34" is looked up as "03001234". Text without a digit ends here, as an empty number
    // must not be matched against profiles.
    phone.removeIf([](QChar c) { return !c.isDigit(); });
    if (phone.isEmpty() || !record_store_steps::backendReachable(context))
        co_return QString();
    // A lookup that fails, by an error result or by an exception, is only noted and answers an
    // empty id, so a member can be added without it.
    try {
        BackendQuery query = context.service<BackendClient>().from(QStringLiteral("profiles"));
        query.select(QStringLiteral("id")).eq(QStringLiteral("mobile_number"), phone).limit(1);
        QCoro::Task<BackendResult<QJsonArray>> asking = query.execute();
        const BackendResult<QJsonArray> rows = co_await asking;
        if (!rows.ok()) {
            notice(QStringLiteral("Profile lookup error: "), rows.errorText());
            co_return QString();
        }
        const QJsonArray found = rows.value.value_or(QJsonArray());
        const QString id = found.isEmpty() ? QString() : found.first().toObject().value(QStringLiteral("id")).toString();
        // Anything but a well-formed UUID is treated as no match, so it cannot end up in the
        // member's user_id.
        co_return BusinessService::isValidUuid(id) ? id : QString();
    } catch (...) {
        notice(QStringLiteral("Profile lookup error: "), error_hooks::currentExceptionText());
    }
    co_return QString();
}

// The columns an edit of the form writes; the attendance copy in permissions is left alone.
QVariantMap editedColumns(const StaffModel& m)
{
    const QJsonObject json = m.toJson();
    QVariantMap columns;
    // A key missing from the JSON yields an invalid QVariant but still enters the map, so a field
    // the user emptied overwrites the old value instead of being skipped.
    for (const char* key : {"role", "name", "phone_number", "cnic_number", "salary_type", "salary", "working_hours", "joining_date", "designation"})
        columns.insert(QLatin1String(key), json.value(QLatin1String(key)).toVariant());
    return columns;
}

QString salaryWords(const std::optional<Money>& salary)
{
    // Rounded to whole rupees for the bin's text: 1500.5 reads "1501", and a missing salary reads
    // "0".
    return QString::number(qRound64(salary.value_or(Money{}).toDouble()));
}

} // namespace

StaffNotifier::StaffNotifier(AppContext& context, QObject* parent) : RecordStore<StaffModel>(context, staffAccountsTable(), parent)
{
    // Recovered members are stored as rows without passing through this store, so the list is read
    // again. That load calls syncWithCloud once more, and its 300-second limit keeps the two from
    // circling.
    connect(&context.service<StaffStorage>(), &StaffStorage::registerRecovered, this, [this] { startDetached(load()); });
    startDetached(load());
}

StaffNotifier::~StaffNotifier() = default;

void StaffNotifier::joinAppReset()
{
    RecordStore::joinAppReset();
    // The row itself is already handled when this runs; what remains is to drop the member from
    // the storage's copies.
    record_store_steps::onDeletedElsewhere(context(), table().name, this, [this](const QString& id) { startDetached(forgetElsewhere(id)); });
}

QCoro::Task<> StaffNotifier::load()
{
    // Tested after both waits below, so a list that arrives late is not kept under a business it
    // was not read for.
    const Guard guard = this->guard();
    QString business;
    // A failed lookup leaves the business empty: the rows are still loaded, but no copy is kept
    // and no sync starts.
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context());
        business = co_await asking;
    } catch (...) {
    }
    if (guard.stale())
        co_return;
    QCoro::Task<> reading = RecordStore::load();
    co_await reading;
    if (guard.stale() || business.isEmpty())
        co_return;
    StaffStorage& storage = context().service<StaffStorage>();
    storage.keepStaff(business, state().listOrEmpty());
    // Members an older counter kept only in the staff document come in (once per run).
    startDetached(storage.syncWithCloud(business));
}

QCoro::Task<> StaffNotifier::forgetElsewhere(QString staffId)
{
    // This task is started detached, so no caller could receive an exception; it is logged here
    // instead.
    try {
        QCoro::Task<QString> asking = record_store_steps::business(context());
        const QString business = co_await asking;
        QCoro::Task<bool> removing = context().service<StaffStorage>().removeStaff(business, staffId);
        co_await removing;
    } catch (...) {
        record_store_steps::log(table(), QStringLiteral("forgetting"), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> StaffNotifier::followStored(QString business, StaffModel stored)
{
    // The answer is not passed on: the register already holds the row, and a copy that could not
    // be saved does not turn a stored change into a failed one.
    QCoro::Task<bool> saving = context().service<StaffStorage>().saveStaff(std::move(business), std::move(stored));
    co_await saving;
}

QCoro::Task<bool> StaffNotifier::addStaff(StaffDraft draft)
{
    // The trimmed name is both what is tested and what is stored, so a name of spaces is refused
    // before anything is written.
    draft.name = draft.name.trimmed();
    if (draft.name.isEmpty()) {
        setOutcome(StoreOutcome::refused(kNameRequired));
        co_return false;
    }
    AppContext* c = &context();
    // A coroutine lambda's captures live in the lambda object, not in the coroutine's frame, so
    // this object has to outlive the task it returns. The profile lookup inside suspends, and the
    // draft is read again after it.
    MakeRow make = [c, draft](QString business) -> QCoro::Task<NewRow> {
        StaffModel s;
        s.id = newUuid();
        s.businessId = business;
        QCoro::Task<QString> looking = profileIdOf(*c, draft.phoneNumber);
        s.userId = co_await looking;
        s.role = draft.role;
        s.name = draft.name;
        s.phoneNumber = draft.phoneNumber;
        s.cnicNumber = givenText(draft.cnicNumber);
        s.designation = givenText(draft.designation);
        // Only a blank type falls back to Monthly; a given one is stored as it came, untrimmed.
        s.salaryType = draft.salaryType.trimmed().isEmpty() ? QStringLiteral("Monthly") : draft.salaryType;
        s.salary = draft.salary;
        s.workingHours = draft.workingHours;
        s.joiningDate = draft.joiningDate;
        s.createdAt = Clock::instance().now();
        QVariantMap row = s.toRow();
        // No matching app user is written as null, not as an empty string, which would look like
        // an id.
        if (s.userId.isEmpty())
            row.insert(QStringLiteral("user_id"), QVariant());
        co_return NewRow{s.id, std::move(row)};
    };
    AfterStored after = [this](QString business, StaffModel stored) { return followStored(std::move(business), std::move(stored)); };
    co_return co_await addRecord(std::move(make), std::move(after));
}

QCoro::Task<bool> StaffNotifier::updateStaffMember(StaffModel member)
{
    // Only a member in the loaded list can be edited; an unknown id is refused before any column
    // is built.
    if (!record(member.id)) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    member.name = member.name.trimmed();
    if (member.name.isEmpty()) {
        setOutcome(StoreOutcome::refused(kNameRequired));
        co_return false;
    }
    member.cnicNumber = givenText(member.cnicNumber);
    member.designation = givenText(member.designation);
    const QVariantMap columns = editedColumns(member);
    // Both arguments are ignored: the columns are fixed from the member passed in, whatever the
    // row holds by the time the edit runs.
    MakeChanges changes = [columns](QString, std::optional<StaffModel>) -> QCoro::Task<QVariantMap> { co_return columns; };
    AfterStored after = [this](QString business, StaffModel stored) { return followStored(std::move(business), std::move(stored)); };
    co_return co_await editRecord(member.id, std::move(changes), std::move(after));
}

QCoro::Task<bool> StaffNotifier::updateSalary(QString staffId, std::optional<Money> salary)
{
    if (!record(staffId)) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    // Just this column is written, so an edit of the member's other fields is not overwritten. No
    // amount sets the salary to null.
    const QVariantMap columns{{QStringLiteral("salary"), orNull(salary)}};
    MakeChanges changes = [columns](QString, std::optional<StaffModel>) -> QCoro::Task<QVariantMap> { co_return columns; };
    AfterStored after = [this](QString business, StaffModel stored) { return followStored(std::move(business), std::move(stored)); };
    co_return co_await editRecord(std::move(staffId), std::move(changes), std::move(after));
}

QCoro::Task<bool> StaffNotifier::deleteStaff(QString staffId)
{
    // Copied out before the removal, because the bin's entry is built from the member's name,
    // role, salary and full JSON.
    const std::optional<StaffModel> held = record(staffId);
    if (!held) {
        setOutcome(StoreOutcome::refused(kNotFound));
        co_return false;
    }
    ProviderScope* scope = &context().scope();
    // The row's delete, its queued change and the bin's copy in one transaction: the member is
    // never gone without its copy.
    RemovedAlongside alongside = [scope, held](QString business, std::optional<StaffModel>) -> LocalUnitOfWork {
        QJsonObject copy = held->toJson();
        // Asked while the row is still on file. A status of pending_create means the backend has
        // not received the member yet; the mark travels in the bin's copy, and restoreStaff hands
        // it to wayBack when the id is chosen.
        const QVariant status =
            scope->context().service<OfflineDatabase>().connection().scalar("SELECT _sync_status FROM staff_accounts WHERE id = ?", {held->id});
        if (status.toString() == QLatin1String("pending_create"))
            copy.insert(kNeverSent, true);
        // The details line reads like "Role: Cashier • Salary: Rs 25000". The restore works from
        // originalData alone, so the copy must be complete, mark included.
        return recycleBinProvider(*scope).itemWrites({.entityType = kBinKind,
                                                      .moduleCategory = QStringLiteral("staff"),
                                                      .title = QStringLiteral("Staff: ") + held->name,
                                                      .amountOrDetails = QStringLiteral("Role: ") + held->role + QStringLiteral(" \u2022 Salary: Rs ") +
                                                                         salaryWords(held->salary),
                                                      .originalData = copy},
                                                     business);
    };
    AfterRemoved after = [this](QString removed, std::optional<StaffModel>) -> QCoro::Task<> {
        // This callback receives no business, so it is asked for again before the copies drop the
        // member.
        QCoro::Task<QString> asking = record_store_steps::business(context());
        const QString business = co_await asking;
        QCoro::Task<bool> removing = context().service<StaffStorage>().removeStaff(business, removed);
        co_await removing;
    };
    co_return co_await removeRecord(std::move(staffId), std::move(alongside), std::move(after));
}

QCoro::Task<bool> StaffNotifier::restoreStaff(QJsonObject data)
{
    // A copy that does not parse or carries no id is refused first, since everything below depends
    // on the id.
    std::optional<StaffModel> restored = StaffModel::fromJson(data);
    if (!restored || restored->id.isEmpty()) {
        setOutcome(StoreOutcome::refused(kUnreadableCopy));
        co_return false;
    }
    AppContext& c = context();
    const Guard guard = this->guard();
    QCoro::Task<std::optional<QString>> finding = restoringBusiness(table().notSaved);
    const std::optional<QString> found = co_await finding;
    if (!found || guard.gone())
        co_return false;
    const QString business = *found;
    // Under its own id while the file allows (its delete still waits, or the backend never knew
    // it), else under the id derived from it; from here to the store no wait.
    LocalUnitOfWork unit;
    try {
        SqliteConnection& db = c.service<OfflineDatabase>().connection();
        // The way is chosen from what the file holds now. A wait between this and the store would
        // let the row change, and the writes built below might no longer fit it.
        const record_restore::Return way = record_restore::wayBack(db, table().name, restored->id, data.value(kNeverSent).toBool());
        // Saved before the id is overwritten; comparing the two later tells whether the member
        // returns under a new id.
        const QString deletedId = restored->id;
        restored->id = way.id;
        restored->businessId = business;
        if (way.way == record_restore::Way::withdraw) {
            unit.append(record_restore::withdrawal(table().name, restored->id));
            // The withdrawn row is read back from the file and placed in the list from there, so
            // the list shows what is stored and not the bin's older copy.
            unit.onStored([guard, this, id = restored->id] {
                if (guard.gone())
                    return;
                const QList<QVariantMap> rows = context().service<OfflineDatabase>().connection().query("SELECT * FROM staff_accounts WHERE id = ?", {id});
                if (const std::optional<StaffModel> back = rows.isEmpty() ? std::nullopt : StaffModel::fromRow(rows.first()))
                    placeNew(*back);
            });
        } else if (way.way == record_restore::Way::insert) {
            // Here the row is written anew from the bin's copy, with the id and business set
            // above.
            unit.append(addWritesOf(restored->id, restored->toRow()));
            // Back under a new id (the backend keeps the old one deleted): its marks and payments
            // move to it in the same transaction, so they are its own again on every counter.
            if (restored->id != deletedId) {
                unit.append(c.service<StaffStorage>().marksCarriedOverWrites(db, business, deletedId, restored->id));
                unit.append(staffPaymentsProvider(c.scope()).records().staffMovedWrites(db, deletedId, restored->id));
            }
        }
    } catch (...) {
        // Building the unit reads the file and can throw, as marksCarriedOverWrites does when the
        // marks cannot be read. Nothing has been stored at this point, so giving up leaves the
        // file as it was.
        record_store_steps::log(table(), QStringLiteral("restoring"), error_hooks::currentExceptionText());
        setOutcome(StoreOutcome::notSaved(table().notSaved));
        co_return false;
    }
    // A way that is neither withdraw nor insert adds no writes; the store is skipped and the
    // restore goes on as done.
    if (!unit.isEmpty()) {
        QCoro::Task<bool> storing = record_store_steps::store(c, std::move(unit));
        if (!co_await storing) {
            record_store_steps::log(table(), QStringLiteral("restoring"), QStringLiteral("the local table refused ") + restored->id);
            if (!guard.gone())
                setOutcome(StoreOutcome::notSaved(record_store_steps::diskWasFull(c) ? kDiskFull : table().notSaved));
            // The unit is one transaction, so a refusal leaves neither the member nor any moved
            // marks or payments behind.
            co_return false;
        }
    }
    // The writes are already on file, so the answer is true even when the guard is gone; just the
    // outcome and the copies are left out.
    if (guard.gone())
        co_return true;
    setOutcome(StoreOutcome::done());
    QCoro::Task<> following = followStored(business, *restored);
    co_await following;
    co_return true;
}

// Nothing is written here: the caller gets the unit and has to store it. The storage's copies
// follow from the on-stored step, so a unit that is dropped or refused leaves them unchanged.
LocalUnitOfWork StaffNotifier::permissionsWrites(const QString& staffId, const QJsonObject& permissions)
{
    const QString text = QString::fromUtf8(QJsonDocument(permissions).toJson(QJsonDocument::Compact));
    LocalUnitOfWork unit = editWritesOf(staffId, {{QStringLiteral("permissions"), text}});
    unit.onStored([guard = this->guard(), this, staffId, permissions] {
        if (guard.gone())
            return;
        // Looked up when the unit has been stored, not when it was built, so other fields changed
        // in between are kept and a member removed meanwhile is not put back into the copies.
        const std::optional<StaffModel> held = record(staffId);
        if (!held)
            return;
        StaffModel updated = held->copyWith({.permissions = permissions});
        startDetached(followStored(updated.businessId, std::move(updated)));
    });
    return unit;
}

StaffNotifier& staffProvider(ProviderScope& scope)
{
    return keptRecordStore<StaffNotifier>(scope);
}

StaffNotifier& staffProvider()
{
    return staffProvider(AppContext::current().scope());
}

TV_START_ONLY void registerStaffRestorer()
{
    // A false answer becomes a failed restore with the store's last error as its text, or an empty
    // text when it has none. The bin's originalData is what deleteStaff put there.
    RecycleBinRestorers::add(StaffNotifier::kBinKind, [](AppContext& context, RecycleBinItem item) -> QCoro::Task<RecycleBinRestore> {
        StaffNotifier& store = staffProvider(context.scope());
        QCoro::Task<bool> restoring = store.restoreStaff(item.originalData);
        if (co_await restoring)
            co_return RecycleBinRestore::done();
        co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
    });
}

} // namespace tv

#include "moc_staff_notifier.cpp"
