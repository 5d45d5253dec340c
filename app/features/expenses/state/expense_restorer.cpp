#include "expense_restorer.h"

#include "core/utils/clock.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace {

const QString kNoAmount = QStringLiteral("An entry without an amount cannot be put back.");

QCoro::Task<RecycleBinRestore> restoreExpense(AppContext& context, RecycleBinItem item)
{
    const BinRecord r(item.originalData);
    const std::optional<Money> amount = Money::fromDouble(r.number({"amount"}).value_or(0));
    if (!amount || *amount <= Money())
        co_return RecycleBinRestore::failed(kNoAmount);
    ExpenseEntryModel entry;
    entry.expenseAccountId = r.text({"expense_account_id"}).value_or(QString());
    entry.amount = *amount;
    entry.category = r.text({"category"});
    entry.description = r.text({"description"});
    entry.expenseDate = r.date("expense_date").value_or(Clock::instance().now());
    ExpenseEntryNotifier& store = expenseEntriesProvider(context.scope());
    QCoro::Task<bool> adding = store.restoreEntry(std::move(entry));
    if (co_await adding)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
}

} // namespace

void registerExpenseRestorer()
{
    RecycleBinRestorers::add(QStringLiteral("expense"), &restoreExpense);
}

} // namespace tv
