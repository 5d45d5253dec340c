#include "bank_balance_providers.h"

#include "core/providers/provider_scope.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/state/combined_cash_entries_notifier.h"

namespace tv {

namespace {

// The bank list as the figures read it: empty while loading.
QList<BankAccountModel> loadedBanks(ProviderScope& scope)
{
    return bankAccountsProvider(scope).state().dataList().value_or(QList<BankAccountModel>());
}

} // namespace

BankTransactionsNotifier& bankTransactionsProvider(ProviderScope& scope, const QString& bankId)
{
    return scope.get<BankTransactionsNotifier>([&scope, bankId] {
        return new BankTransactionsNotifier(
            [&scope, bankId] { return BankLedger::entriesOf(bankId, loadedBanks(scope), combinedCashEntriesProvider(scope).state()); },
            {&combinedCashEntriesProvider(scope), &bankAccountsProvider(scope)});
    }, KeepAlive::yes, bankId);
}

BankBalanceNotifier& bankBalanceProvider(ProviderScope& scope, const QString& bankId)
{
    return scope.get<BankBalanceNotifier>([&scope, bankId] {
        auto& entries = bankTransactionsProvider(scope, bankId);
        return new BankBalanceNotifier(
            [&scope, &entries, bankId] { return BankLedger::balance(BankLedger::openingOf(bankId, loadedBanks(scope)), entries.state()); },
            {&entries, &bankAccountsProvider(scope)});
    }, KeepAlive::yes, bankId);
}

BankStatementNotifier& bankTransactionsWithRunningBalanceProvider(ProviderScope& scope, const QString& bankId)
{
    return scope.get<BankStatementNotifier>([&scope, bankId] {
        auto& entries = bankTransactionsProvider(scope, bankId);
        return new BankStatementNotifier(
            [&scope, &entries, bankId] { return BankLedger::statement(BankLedger::openingOf(bankId, loadedBanks(scope)), entries.state()); },
            {&entries, &bankAccountsProvider(scope)});
    }, KeepAlive::yes, bankId);
}

BankNetBalanceNotifier& bankNetBalanceProvider(ProviderScope& scope)
{
    return scope.get<BankNetBalanceNotifier>([&scope] {
        return new BankNetBalanceNotifier(
            [&scope] { return BankLedger::net(bankAccountsProvider(scope).state().dataList(), combinedCashEntriesProvider(scope).state()); },
            {&combinedCashEntriesProvider(scope), &bankAccountsProvider(scope)});
    }, KeepAlive::yes);
}

} // namespace tv

#include "moc_bank_balance_providers.cpp"
