#include "stock_figures_notifier.h"

#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_file_watch.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"

namespace tv {

StockFiguresNotifier::StockFiguresNotifier(AppContext& context, Read read, QObject* parent)
    : QueryNotifier(context, QStringLiteral("stockFigures"), {ProductNotifier::kTable}, std::move(read), parent)
{
}

StockFiguresNotifier& stockFiguresProvider(ProviderScope& scope)
{
    return scope.get<StockFiguresNotifier>([&scope] {
        AppContext& context = scope.context();
        auto* figures = new StockFiguresNotifier(context, [&context](QString businessId) {
            return worker_read::onWorker<StockFigures>(context, QStringLiteral("Stock figures"),
                                                       QStringLiteral("The stock figures could not be read"),
                                                       [businessId](SqliteConnection& c) { return stock_figures_rows::of(c, businessId); });
        });
        // Every write of the store (a sale's stock, an edit, an import's batch) is published there;
        // a publish that wrote nothing to the file reads nothing again.
        new StockFileWatch(context, figures, [figures] { figures->invalidate(); });
        return figures;
    }, KeepAlive::yes);
}

} // namespace tv

#include "moc_stock_figures_notifier.cpp"
