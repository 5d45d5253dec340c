#include "expense_entry_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace {

RecordTable expenseTable()
{
    return {.name = ExpenseEntryNotifier::kTable,
            .noun = QStringLiteral("expense entry"),
            .orderBy = QStringLiteral("expense_date"),
            .ascending = false,
            .newFirst = true,
            .unreadableSpoilsRead = true,
            .removeRefused = ExpenseEntryNotifier::kDeleteRefused,
            .notSaved = ExpenseEntryNotifier::kNotSaved};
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
        const QList<QVariantMap> rows = context().service<OfflineDatabase>().connection().query(
            "SELECT * FROM expense_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id});
        if (rows.isEmpty())
            return std::nullopt;
        QString error;
        std::optional<ExpenseEntryModel> stored = ExpenseEntryModel::fromJson(QJsonObject::fromVariantMap(rows.first()), &error);
        if (!stored)
            notice(QStringLiteral("Skipped unreadable expense entry row: "), error);
        return stored;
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

QCoro::Task<bool> ExpenseEntryNotifier::addEntry(QString accountId, std::optional<QString> category, std::optional<QString> description,
                                                 QDateTime expenseDate, Money amount, std::optional<QString> partyId,
                                                 std::optional<QString> attachmentUrl)
{
    Q_UNUSED(accountId);
    Q_UNUSED(category);
    Q_UNUSED(description);
    Q_UNUSED(expenseDate);
    Q_UNUSED(amount);
    Q_UNUSED(partyId);
    Q_UNUSED(attachmentUrl);
    co_return false;
}

QCoro::Task<bool> ExpenseEntryNotifier::updateEntry(ExpenseEntryModel entry)
{
    Q_UNUSED(entry);
    co_return false;
}

LocalUnitOfWork ExpenseEntryNotifier::accountEntriesRemoval(const QString& accountId, QList<ExpenseEntryModel>* taken)
{
    Q_UNUSED(accountId);
    Q_UNUSED(taken);
    return {};
}

LocalUnitOfWork ExpenseEntryNotifier::entriesRestore(const QList<ExpenseEntryModel>& entries, const QString& business)
{
    Q_UNUSED(entries);
    Q_UNUSED(business);
    return {};
}

QCoro::Task<bool> ExpenseEntryNotifier::deleteEntry(QString id)
{
    ProviderScope* scope = &m_scope;
    AppContext* c = &context();
    // The recycle bin keeps what the list showed, stored with the delete or not at all.
    RemovedAlongside copy = [scope](QString business, std::optional<ExpenseEntryModel> entry) -> LocalUnitOfWork {
        if (!entry)
            return {};
        const QString category = entry->category.value_or(QString());
        return recycleBinProvider(*scope).itemWrites(
            {.entityType = QStringLiteral("expense"),
             .moduleCategory = QStringLiteral("cash_expense"),
             .title = QStringLiteral("Expense: ") + recycleBinLabel(entry->description, category.isEmpty() ? QStringLiteral("Expense") : category),
             .amountOrDetails = recycleBinAmount(entry->amount),
             .originalData = entry->toJson()},
            business);
    };
    // The older table's copy goes with it.
    AfterRemoved after = [c](QString removed, std::optional<ExpenseEntryModel>) -> QCoro::Task<> {
        QCoro::Task<bool> older = c->service<OfflineRepository>().deleteLocal(kCopyTable, removed);
        co_await older;
    };
    co_return co_await removeRecord(std::move(id), std::move(copy), std::move(after));
}

QCoro::Task<bool> ExpenseEntryNotifier::restoreEntry(ExpenseEntryModel deleted)
{
    MakeRow make = [deleted](QString business) mutable -> QCoro::Task<NewRow> {
        deleted.id = newUuid();
        deleted.businessId = business;
        deleted.partyId.reset();
        deleted.attachmentUrl.reset();
        deleted.createdAt = Clock::instance().now();
        co_return NewRow{deleted.id, deleted.toJson().toVariantMap()};
    };
    co_return co_await addRecord(std::move(make));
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
