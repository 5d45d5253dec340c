#include "expense_account_notifier.h"

#include "core/providers/provider_scope.h"
#include "core/utils/async.h"

namespace tv {

namespace {

RecordTable accountTable()
{
    return {.name = ExpenseAccountNotifier::kTable,
            .noun = QStringLiteral("expense account"),
            .orderBy = QStringLiteral("created_at"),
            .ascending = false,
            .newFirst = true,
            .notSaved = ExpenseAccountNotifier::kNotSaved};
}

} // namespace

ExpenseAccountNotifier::ExpenseAccountNotifier(ProviderScope& scope, QObject* parent)
    : RecordStore(scope.context(), accountTable(), parent), m_scope(scope)
{
    startDetached(loadAccounts());
}

QCoro::Task<> ExpenseAccountNotifier::load()
{
    return RecordStore::load();
}

QCoro::Task<bool> ExpenseAccountNotifier::addAccount(QString name, std::optional<QString> description)
{
    Q_UNUSED(name);
    Q_UNUSED(description);
    co_return false;
}

QCoro::Task<bool> ExpenseAccountNotifier::editAccount(QString id, QString name, std::optional<QString> description)
{
    Q_UNUSED(id);
    Q_UNUSED(name);
    Q_UNUSED(description);
    co_return false;
}

QCoro::Task<bool> ExpenseAccountNotifier::deleteAccount(QString id)
{
    Q_UNUSED(id);
    co_return false;
}

QCoro::Task<bool> ExpenseAccountNotifier::restoreAccount(ExpenseAccountModel account, QList<ExpenseEntryModel> entries)
{
    Q_UNUSED(account);
    Q_UNUSED(entries);
    co_return false;
}

ExpenseAccountNotifier& expenseAccountsProvider(ProviderScope& scope)
{
    return keptRecordStore<ExpenseAccountNotifier>(scope, [&scope] { return new ExpenseAccountNotifier(scope); });
}

} // namespace tv

#include "moc_expense_account_notifier.cpp"
