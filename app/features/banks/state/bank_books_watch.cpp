/*
 * Turns the change signals of three stores into one call of readAgain through a zero-interval
 * single-shot timer. The connections end with this object, which is their context.
 */
#include "bank_books_watch.h"

#include "core/providers/provider_scope.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"

namespace tv {

BankBooksWatch::BankBooksWatch(ProviderScope& scope, std::function<void()> readAgain, QObject* parent) : QObject(parent)
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, std::move(readAgain));
    // Ten changes in one turn of the event loop start the timer once and so lead to one read.
    const auto soon = [this] {
        if (!m_soon.isActive())
            m_soon.start();
    };
    connect(&cashEntryProvider(scope), &Notifier::changed, this, soon);
    connect(&transactionsProvider(scope), &Notifier::changed, this, soon);
    connect(&bankAccountsProvider(scope), &Notifier::changed, this, soon);
}

} // namespace tv

#include "moc_bank_books_watch.cpp"
