#pragma once
// Keeps the global search's sources in step with the customer and ledger stores: the search page
// the router builds starts it, and from then on every change of the customer store publishes its
// list, and every change of the ledger store searches the file again.
namespace tv {

class ProviderScope;

// Once per scope; later calls find the feed already running.
void followStoresForSearch(ProviderScope& scope);

} // namespace tv
