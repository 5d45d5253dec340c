#include "counter_search_notifier.h"

#include "features/products/state/product_listing.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_file_watch.h"

#include "core/providers/provider_scope.h"

namespace tv {

// What the next read of a counter search continues: the answer shown when the list scrolled near
// its end, so only the products after it are read; none when the file took a write or the query
// changed since, and the search is read from its top.
struct CounterSearchNotifier::Continued {
    std::optional<CounterSearchAnswer> from;
};

// Outside an anonymous namespace: g++ warns about coroutine frames of lambdas in them.
namespace counter_search_reads {

QCoro::Task<QueryOutcome<CounterSearchAnswer>> found(AppContext& context, QString businessId, product_lookup::Search search,
                                                     std::optional<CounterSearchAnswer> from)
{
    product_lookup::Search asked = search;
    int skipped = 0;
    if (from) {
        skipped = from->reached;
        asked.limit = search.limit - skipped;
    }
    QCoro::Task<QueryOutcome<product_listing::Stretch>> reading = product_listing::read(context, std::move(businessId), asked, skipped);
    QueryOutcome<product_listing::Stretch> answer = co_await reading;
    if (!answer.ok())
        co_return QueryOutcome<CounterSearchAnswer>{std::nullopt, answer.error};
    if (!from)
        co_return QueryOutcome<CounterSearchAnswer>{CounterSearchAnswer{std::move(answer.value->products), search, answer.value->reached}, {}};
    from->products += answer.value->products;
    from->reached += answer.value->reached;
    from->asked = search;
    co_return QueryOutcome<CounterSearchAnswer>{std::move(from), {}};
}

} // namespace counter_search_reads

namespace {

product_lookup::Search firstOf(product_lookup::Search search, int firstAsked)
{
    search.limit = firstAsked;
    return search;
}

} // namespace

CounterSearchNotifier::CounterSearchNotifier(AppContext& context, product_lookup::Search search, QObject* parent, int firstAsked)
    : CounterSearchNotifier(context, std::make_shared<product_lookup::Search>(firstOf(std::move(search), firstAsked)),
                            std::make_shared<Continued>(), firstAsked, parent)
{
}

CounterSearchNotifier::CounterSearchNotifier(AppContext& context, std::shared_ptr<product_lookup::Search> search,
                                             std::shared_ptr<Continued> continued, int firstAsked, QObject* parent)
    : QueryNotifier(context, QStringLiteral("counterSearch"), {ProductNotifier::kTable},
                    [search, continued, &context](QString businessId) {
                        // Taken, so a read after this one starts from the top unless more is asked again.
                        std::optional<CounterSearchAnswer> from = std::exchange(continued->from, std::nullopt);
                        return counter_search_reads::found(context, std::move(businessId), *search, std::move(from));
                    },
                    parent),
      m_search(std::move(search)), m_continued(std::move(continued)), m_firstAsked(firstAsked)
{
    // A product written here (a sale's stock, an edit) shows at once; a publish that wrote
    // nothing to the file (a reload of the same products) reads nothing. Reads asked during one
    // read are one more read after it.
    new StockFileWatch(context, this, [this] {
        m_continued->from.reset();
        invalidate();
    });
}

CounterSearchNotifier::~CounterSearchNotifier() = default;

void CounterSearchNotifier::setSearch(product_lookup::Search search)
{
    search = firstOf(std::move(search), m_firstAsked);
    if (search == *m_search)
        return;
    *m_search = std::move(search);
    m_continued->from.reset();
    invalidate();
}

void CounterSearchNotifier::askMore()
{
    // An unreadable row (logged) still counts as one the file gave: the rest are asked beyond it.
    if (!hasAnswer() || state().isLoading() || !state().value || state().value->reached < m_search->limit)
        return;
    m_search->limit += m_firstAsked;
    // The rows shown stay; only those after them are read.
    m_continued->from = state().value;
    invalidate();
}

const QList<ProductModel>& CounterSearchNotifier::products() const
{
    static const QList<ProductModel> none;
    return state().value ? state().value->products : none;
}

} // namespace tv

#include "moc_counter_search_notifier.cpp"
