/*
 * Keeps the customer list's filter and search text in the scope. The first request creates each
 * notifier, with all and an empty text; KeepAlive::yes retains them between visits.
 */
#include "customer_list_filters.h"

#include "core/providers/provider_scope.h"

namespace tv {

CustomerFilterNotifier& customerFilterProvider(ProviderScope& scope)
{
    return scope.get<CustomerFilterNotifier>([] { return new CustomerFilterNotifier(CustomerFilter::all); }, KeepAlive::yes);
}

CustomerSearchQueryNotifier& customerSearchQueryProvider(ProviderScope& scope)
{
    return scope.get<CustomerSearchQueryNotifier>([] { return new CustomerSearchQueryNotifier(QString()); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_customer_list_filters.cpp"
