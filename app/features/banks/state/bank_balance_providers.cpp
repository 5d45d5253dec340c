/*
 * Derives two values from the figures notifier without a read of their own: one account's balance
 * and the totals of all accounts. Each is worked out by a function over the book in
 * figures.state() and names figures as its source.
 */
#include "bank_balance_providers.h"

#include "core/providers/provider_scope.h"
#include "features/banks/state/bank_figures_notifier.h"

namespace tv {

BankBalanceNotifier& bankBalanceProvider(ProviderScope& scope, const QString& bankId)
{
    return scope.get<BankBalanceNotifier>([&scope, bankId] {
        auto& figures = bankFiguresProvider(scope);
        return new BankBalanceNotifier(
            [&figures, bankId]() -> std::optional<Money> {
                const auto& book = figures.state().value;
                if (!book)
                    return std::nullopt;
                // Once a book is in, an id it does not hold gives a default-made entry's balance,
                // not none; none means that no book has been read.
                return book->byAccount.value(bankId).balance;
            },
            {&figures});
    }, KeepAlive::yes, bankId);
}

BankNetBalanceNotifier& bankNetBalanceProvider(ProviderScope& scope)
{
    return scope.get<BankNetBalanceNotifier>([&scope] {
        auto& figures = bankFiguresProvider(scope);
        return new BankNetBalanceNotifier(
            [&figures]() -> std::optional<BankNetBalance> {
                const auto& book = figures.state().value;
                if (!book)
                    return std::nullopt;
                return BankNetBalance{book->totalBalance(), book->totalCashIn()};
            },
            {&figures});
    }, KeepAlive::yes);
}

} // namespace tv

#include "moc_bank_balance_providers.cpp"
