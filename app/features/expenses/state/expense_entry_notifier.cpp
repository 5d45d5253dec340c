#include "expense_entry_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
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
    startDetached(loadEntries());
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
