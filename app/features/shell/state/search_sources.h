#pragma once
// The customers the store holds in memory, as the global search reads them (the entries are
// searched in the file: search_feed_entries.h). Until the store has published its list, it counts
// as still loading and contributes no matches.
#include "core/providers/notifier.h"
#include "features/shell/models/search_records.h"

#include <optional>

namespace tv {

class ProviderScope;

struct SearchSourcesState {
    std::optional<QList<SearchCustomer>> customers{};
};

class SearchSources : public StateNotifier<SearchSourcesState> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    void publishCustomers(std::optional<QList<SearchCustomer>> customers);
};

SearchSources& searchSourcesProvider(ProviderScope& scope);
SearchSources& searchSourcesProvider();

} // namespace tv
