#pragma once
// The customers and ledger entries the stores hold in memory, as the global search reads them.
// The customer and transaction stores publish their lists here; until one has, its list counts as
// still loading and contributes no matches.
#include "core/providers/notifier.h"
#include "features/shell/models/search_records.h"

#include <optional>

namespace tv {

class ProviderScope;

struct SearchSourcesState {
    std::optional<QList<SearchCustomer>> customers{};
    std::optional<QList<SearchEntry>> entries{};
};

class SearchSources : public StateNotifier<SearchSourcesState> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    void publishCustomers(std::optional<QList<SearchCustomer>> customers);
    void publishEntries(std::optional<QList<SearchEntry>> entries);
};

SearchSources& searchSourcesProvider(ProviderScope& scope);
SearchSources& searchSourcesProvider();

} // namespace tv
