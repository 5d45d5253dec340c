#include "search_sources.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

void SearchSources::publishCustomers(std::optional<QList<SearchCustomer>> customers)
{
    SearchSourcesState s = state();
    s.customers = std::move(customers);
    setState(std::move(s));
}

SearchSources& searchSourcesProvider(ProviderScope& scope)
{
    // Disposed with every other store on a switch or sign-out; the stores publish again.
    return scope.get<SearchSources>([] { return new SearchSources; });
}

SearchSources& searchSourcesProvider()
{
    return searchSourcesProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_search_sources.cpp"
