#pragma once
// The profit held in the business's stock, read on the database worker as one aggregate; read
// again on invalidate() and when products arrive from the backend.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "core/utils/money.h"

namespace tv {

using StockProfitNotifier = QueryNotifier<QueryState<Money>>;

StockProfitNotifier* newStockProfitNotifier(AppContext& context, QObject* parent);

} // namespace tv
