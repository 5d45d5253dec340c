#pragma once
// The stock book's figures (stock value, low-stock count) of the active business, read from the
// file by one aggregate on the database worker: again after each change the product store
// publishes that wrote the file, and after products are pulled, never summed over a loaded list.
#include "features/products/data/stock_figures_rows.h"

#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

namespace tv {

class ProviderScope;

class StockFiguresNotifier : public QueryNotifier<QueryState<StockFigures>> {
    Q_OBJECT
public:
    StockFiguresNotifier(AppContext& context, Read read, QObject* parent = nullptr);
};

StockFiguresNotifier& stockFiguresProvider(ProviderScope& scope);

} // namespace tv
