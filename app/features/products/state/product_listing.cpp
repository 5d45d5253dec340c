/*
 * Reads one stretch of products in two steps: the worker runs the search's SQL and decodes the
 * rows, then the products found are completed. The form for the active business finds the business
 * first and passes on the products alone. A failed read comes back as an outcome with an error,
 * not as an empty list.
 */
#include "product_listing.h"

#include "features/products/data/product_completion.h"
#include "features/products/data/product_rows.h"

#include "core/offline/worker_read.h"
#include "core/services/business_service.h"
#include "core/utils/context_alive.h"

namespace tv::product_listing {

QCoro::Task<QueryOutcome<Stretch>> read(AppContext& context, QString businessId, product_lookup::Search search, int skipped)
{
    QCoro::Task<QueryOutcome<Stretch>> reading = worker_read::onWorker<Stretch>(
        context, QStringLiteral("Product listing"), QStringLiteral("The products could not be read"),
        [businessId, search, skipped](SqliteConnection& c) {
            product_lookup::Matching m = product_lookup::matchingOf(businessId, search);
            // Bound last and in this order, because the LIMIT and OFFSET marks follow those of the
            // search's own conditions. SQLite takes a negative limit as none.
            m.binds << search.limit << skipped;
            int unreadable = 0;
            // The rowid settles the order of products with the same name, so neighbouring
            // stretches neither repeat nor miss one of them.
            QList<ProductModel> rows =
                product_rows::readRows(c, "SELECT p.* " + m.from + m.where + " ORDER BY p.name, p.rowid LIMIT ? OFFSET ?", m.binds, &unreadable);
            // With a limit of 120, 118 readable rows and 2 unreadable ones reach 120: the stretch
            // was full, though it shows only 118 products.
            const int reached = int(rows.size()) + unreadable;
            return Stretch{std::move(rows), reached};
        });
    QueryOutcome<Stretch> answer = co_await reading;
    if (answer.ok()) {
        QCoro::Task<QList<ProductModel>> completing = product_completion::completed(context, businessId, std::move(answer.value->products));
        answer.value->products = co_await completing;
    }
    co_return answer;
}

QCoro::Task<QueryOutcome<QList<ProductModel>>> ofActiveBusiness(AppContext& context, product_lookup::Search search)
{
    const ContextAlive alive = ContextAlive::of(context);
    QCoro::Task<QString> finding = context.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await finding;
    if (alive.gone())
        co_return QueryOutcome<QList<ProductModel>>{std::nullopt, QStringLiteral("The products could not be read")};
    // No business is a good answer with no products, unlike the error above.
    if (business.isEmpty())
        co_return QueryOutcome<QList<ProductModel>>{QList<ProductModel>{}, {}};
    QCoro::Task<QueryOutcome<Stretch>> reading = read(context, business, std::move(search));
    QueryOutcome<Stretch> answer = co_await reading;
    if (!answer.ok())
        co_return QueryOutcome<QList<ProductModel>>{std::nullopt, answer.error};
    co_return QueryOutcome<QList<ProductModel>>{std::move(answer.value->products), {}};
}

} // namespace tv::product_listing
