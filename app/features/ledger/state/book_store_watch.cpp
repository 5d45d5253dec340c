#include "book_store_watch.h"

#include "core/providers/provider_scope.h"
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
    : QObject(parent), m_scope(scope), m_follows(std::move(follows))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, std::move(changed));
    for (QObject* child : scope.children())
        follow(child);
    scope.installEventFilter(this);
}

bool BookStoreWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_scope && event->type() == QEvent::ChildAdded) {
        // A store joins the scope from its own constructor, before it is all made: it is looked
        // at once the event loop turns.
        QPointer<QObject> child(static_cast<QChildEvent*>(event)->child());
        QTimer::singleShot(0, this, [this, child] {
            if (child)
                follow(child);
        });
    }
    return QObject::eventFilter(watched, event);
}

void BookStoreWatch::follow(QObject* store)
{
    if (!m_follows(store))
        return;
    connect(static_cast<Notifier*>(store), &Notifier::changed, &m_soon, qOverload<>(&QTimer::start), Qt::UniqueConnection);
}

} // namespace tv

#include "moc_book_store_watch.cpp"
