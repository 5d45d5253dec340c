#include "counter_search_notifier.h"

#include "features/products/data/product_completion.h"
#include "features/products/data/product_rows.h"
#include "features/products/state/product_notifier.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"

namespace tv {

// Outside an anonymous namespace: g++ warns about coroutine frames of lambdas in them.
namespace counter_search_reads {

QCoro::Task<QueryOutcome<CounterSearchAnswer>> found(AppContext& context, QString businessId, product_lookup::Search search)
{
    QCoro::Task<QueryOutcome<CounterSearchAnswer>> reading = worker_read::onWorker<CounterSearchAnswer>(
        context, QStringLiteral("Counter search"), QStringLiteral("The products could not be read"),
        [businessId, search](SqliteConnection& c) {
            product_lookup::Matching m = product_lookup::matchingOf(businessId, search);
            m.binds << search.limit;
            int skipped = 0;
            QList<ProductModel> rows = product_rows::readRows(c, "SELECT p.* " + m.from + m.where + " ORDER BY p.name, p.rowid LIMIT ?", m.binds, &skipped);
            const int reached = int(rows.size()) + skipped;
            return CounterSearchAnswer{std::move(rows), search, reached};
        });
    QueryOutcome<CounterSearchAnswer> answer = co_await reading;
    if (answer.ok()) {
        QCoro::Task<QList<ProductModel>> completing = product_completion::completed(context, businessId, std::move(answer.value->products));
        answer.value->products = co_await completing;
    }
    co_return answer;
}

} // namespace counter_search_reads

namespace {

product_lookup::Search firstOf(product_lookup::Search search)
{
    search.limit = CounterSearchNotifier::kFirstAsked;
    return search;
}

} // namespace

CounterSearchNotifier::CounterSearchNotifier(AppContext& context, product_lookup::Search search, QObject* parent)
    : CounterSearchNotifier(context, std::make_shared<product_lookup::Search>(firstOf(std::move(search))), parent)
{
}

CounterSearchNotifier::CounterSearchNotifier(AppContext& context, std::shared_ptr<product_lookup::Search> search, QObject* parent)
    : QueryNotifier(context, QStringLiteral("counterSearch"), {ProductNotifier::kTable},
                    [search, &context](QString businessId) { return counter_search_reads::found(context, std::move(businessId), *search); },
                    parent),
      m_search(std::move(search))
{
    // A product written here (a sale's stock, an edit) shows at once; reads asked during one
    // read are one more read after it.
    connect(&productsProvider(context.scope()), &Notifier::changed, this, [this] { invalidate(); });
}

void CounterSearchNotifier::setSearch(product_lookup::Search search)
{
    search = firstOf(std::move(search));
    if (search == *m_search)
        return;
    *m_search = std::move(search);
    invalidate();
}

void CounterSearchNotifier::askMore()
{
    // An unreadable row (logged) still counts as one the file gave: the rest are asked beyond it.
    if (!hasAnswer() || state().isLoading() || !state().value || state().value->reached < m_search->limit)
        return;
    m_search->limit += kFirstAsked;
    invalidate();
}

const QList<ProductModel>& CounterSearchNotifier::products() const
{
    static const QList<ProductModel> none;
    return state().value ? state().value->products : none;
}

} // namespace tv

#include "moc_counter_search_notifier.cpp"
