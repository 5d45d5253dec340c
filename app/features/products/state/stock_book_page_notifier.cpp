/*
 * Serves a stock list as a movable stretch of rows, read on the database worker and then completed
 * before it is published. The query, the offset and the kept count sit in one shared Ask, which
 * the read consults each time it runs. Changing the query or scrolling out of the stretch
 * therefore means updating the Ask first and calling invalidate() after.
 */
#include "stock_book_page_notifier.h"

#include "features/products/data/product_completion.h"
#include "features/products/state/product_notifier.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/page_stretch.h"

#include <algorithm>

namespace tv {

// Outside an anonymous namespace: g++ warns about coroutine frames of lambdas in them.
namespace stock_book_reads {

QCoro::Task<QueryOutcome<StockBookPage>> page(AppContext& context, QString businessId, StockBookQuery query, int offset,
                                               std::optional<qsizetype> knownTotal)
{
    QCoro::Task<QueryOutcome<StockBookPage>> reading = worker_read::onWorker<StockBookPage>(
        context, QStringLiteral("Stock book"), QStringLiteral("The stock list could not be read"),
        [businessId, query, offset, knownTotal](SqliteConnection& c) {
            return stock_book_rows::page(c, businessId, query, offset, StockBookPageNotifier::kStretch, knownTotal);
        });
    QueryOutcome<StockBookPage> answer = co_await reading;
    if (answer.ok()) {
        // The rows are moved out for completion and put back afterwards, so the answer keeps its
        // other fields. A failed answer has no rows to complete and is returned as it is.
        QCoro::Task<QList<ProductModel>> completing = product_completion::completed(context, businessId, std::move(answer.value->rows));
        answer.value->rows = co_await completing;
    }
    co_return answer;
}

} // namespace stock_book_reads

StockBookPageNotifier::StockBookPageNotifier(AppContext& context, StockBookQuery query, QObject* parent)
    : StockBookPageNotifier(context, std::make_shared<Ask>(Ask{std::move(query), 0}), parent)
{
}

// The base class is built before m_ask, so the read captures its own pointer to the same Ask and
// sees every later change to it.
StockBookPageNotifier::StockBookPageNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent)
    : QueryNotifier(context, QStringLiteral("stockBookPage"), {ProductNotifier::kTable},
                    [ask, &context](QString businessId) {
                        return stock_book_reads::page(context, std::move(businessId), ask->query, ask->offset, ask->kept.total());
                    },
                    parent),
      m_ask(std::move(ask))
{
    // Any read but a move of the stretch (a new query, a write, rows pulled) counts again.
    connect(this, &Notifier::changed, this, [this] {
        if (!m_moving && state().isLoading())
            m_ask->kept.drop();
    });
}

void StockBookPageNotifier::setQuery(StockBookQuery query)
{
    if (query == m_ask->query)
        return;
    // The expiring list's time moves on by the minute: the same list, read again where it is.
    StockBookQuery otherwise = query;
    // If only the time went from 10:00 to 10:01, the copy equals the old query and an offset of
    // 600 stays. If the search changed too, they differ and the offset returns to 0. The
    // comparison must come before the old query is overwritten.
    otherwise.now = m_ask->query.now;
    if (!(otherwise == m_ask->query))
        m_ask->offset = 0;
    m_ask->query = std::move(query);
    invalidate();
}

void StockBookPageNotifier::show(int first, int last)
{
    if (!page_stretch::moveToShow(state(), first, last, kStretch, m_ask->offset, m_ask->kept))
        return;
    // Raised only around invalidate(), so the changed handler spares the count for a loading state
    // announced during that call and drops it for others.
    m_moving = true;
    invalidate();
    m_moving = false;
}

int StockBookPageNotifier::total() const
{
    return page_stretch::total(state().value);
}

const ProductModel* StockBookPageNotifier::at(int row) const
{
    return page_stretch::at(state().value, row);
}

QList<ProductModel> StockBookPageNotifier::held() const
{
    const std::optional<StockBookPage>& page = state().value;
    return page ? page->rows : QList<ProductModel>{};
}

} // namespace tv

#include "moc_stock_book_page_notifier.cpp"
