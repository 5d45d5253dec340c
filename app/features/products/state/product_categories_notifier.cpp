/*
 * Answers the category names with a worker read of the product table, run by the query notifier
 * for the business it passes in, and has a watch on the stock file invalidate the last answer.
 */
#include "product_categories_notifier.h"

#include "features/products/data/product_lookup.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_file_watch.h"

#include "core/offline/worker_read.h"

namespace tv {

ProductCategoriesNotifier::ProductCategoriesNotifier(AppContext& context, QObject* parent)
    : QueryNotifier(context, QStringLiteral("productCategories"), {ProductNotifier::kTable},
                    [&context](QString businessId) {
                        return worker_read::onWorker<QStringList>(context, QStringLiteral("Product categories"),
                                                                  QStringLiteral("The categories could not be read"),
                                                                  [businessId](SqliteConnection& c) {
                                                                      // Runs on the worker with the worker's connection,
                                                                      // so it takes a copy of the business id and touches
                                                                      // nothing of the notifier.
                                                                      return product_lookup::categoriesFiled(c, businessId);
                                                                  });
                    },
                    parent)
{
    new StockFileWatch(context, this, [this] { invalidate(); });
}

} // namespace tv

#include "moc_product_categories_notifier.cpp"
