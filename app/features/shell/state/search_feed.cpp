#include "search_feed.h"

#include "core/providers/provider_scope.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/shell/state/search_feed_entries.h"
#include "features/shell/state/search_sources.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

std::optional<QList<SearchCustomer>> customersOf(const CustomerNotifier& store)
{
    const auto list = store.state().dataList();
    if (!list)
        return std::nullopt;
    QList<SearchCustomer> out;
    out.reserve(list->size());
    for (const CustomerModel& c : *list)
        out.append({c.id.value_or(QString()), c.name, c.phoneNumber});
    return out;
}

// Lives as long as the scope's stores: a switch of business or a sign-out disposes it with them.
class SearchFeed : public QObject {
public:
    explicit SearchFeed(ProviderScope& scope)
    {
        // The sources go with the scope's reset like this feed; whichever goes first, a late
        // change of a kept store publishes nowhere.
        QPointer<SearchSources> sources(&searchSourcesProvider(scope));
        auto& customers = customersProvider(scope);
        connect(&customers, &Notifier::changed, this, [sources, &customers] {
            if (sources)
                sources->publishCustomers(customersOf(customers));
        });
        sources->publishCustomers(customersOf(customers)); // the store loads itself when made
        // The entries are searched in the file: whatever the ledger store writes is searched again.
        QPointer<EntrySearchNotifier> search(&entrySearchProvider(scope));
        connect(&transactionsProvider(scope), &Notifier::changed, this, [search] {
            if (search)
                search->invalidate();
        });
    }
};

} // namespace

void followStoresForSearch(ProviderScope& scope)
{
    scope.get<SearchFeed>([&scope] { return new SearchFeed(scope); });
}

} // namespace tv
