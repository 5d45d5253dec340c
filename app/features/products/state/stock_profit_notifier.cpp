/*
 * Builds a query notifier that sends the profit aggregate to the database worker for the business
 * id it is given. The connection is used only inside the worker's function, and parent becomes the
 * notifier's QObject parent.
 */
#include "stock_profit_notifier.h"

#include "features/products/data/stock_profit_rows.h"
#include "features/products/state/product_notifier.h"

#include "core/offline/worker_read.h"

namespace tv {

StockProfitNotifier* newStockProfitNotifier(AppContext& context, QObject* parent)
{
    return new StockProfitNotifier(
        context, QStringLiteral("stockProfit"), {ProductNotifier::kTable},
        [&context](QString businessId) {
            return worker_read::onWorker<Money>(context, QStringLiteral("Stock profit"), QStringLiteral("The stock profit could not be read"),
                                                [businessId](SqliteConnection& c) { return stock_profit_rows::held(c, businessId); });
        },
        parent);
}

} // namespace tv
