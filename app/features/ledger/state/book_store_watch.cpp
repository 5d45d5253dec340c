/*
 * Turns changes in chosen stores into one delayed call. ScopeStoreFollower passes stores to
 * follow(), which ties an accepted store's changed() to a shared zero-interval single-shot timer.
 * The timeout runs the callback, so three stores changing in one turn restart the timer and lead
 * to one call.
 */
#include "book_store_watch.h"

#include "core/providers/provider_scope.h"
#include "core/providers/scope_store_follower.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"

#include <QtCore/QChildEvent>
#include <QtCore/QPointer>

namespace tv {

bool BookStoreWatch::isEntryStore(QObject* store)
{
    return qobject_cast<TransactionNotifier*>(store) || qobject_cast<CashEntryNotifier*>(store) || qobject_cast<ExpenseEntryNotifier*>(store);
}

BookStoreWatch::BookStoreWatch(ProviderScope& scope, Follows follows, std::function<void()> changed, QObject* parent)
    : QObject(parent), m_follows(std::move(follows))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, std::move(changed));
    new ScopeStoreFollower(scope, [this](QObject* store) { follow(store); }, this);
}

void BookStoreWatch::follow(QObject* store)
{
    if (!m_follows(store))
        return;
    // The cast is unchecked, so the predicate must accept Notifiers only. A store offered twice is
    // still connected once.
    connect(static_cast<Notifier*>(store), &Notifier::changed, &m_soon, qOverload<>(&QTimer::start), Qt::UniqueConnection);
}

} // namespace tv

#include "moc_book_store_watch.cpp"
