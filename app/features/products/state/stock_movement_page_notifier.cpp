/*
 * Reads the movements one stretch at a time through an Ask shared by the notifier and its read
 * function. setQuery and show change the query or the offset in the Ask and then invalidate, and
 * the read that follows picks the new values up. The total kept there spares a count when only the
 * stretch moves.
 */
#include "stock_movement_page_notifier.h"

#include "features/products/state/product_notifier.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"

#include <algorithm>

namespace tv {

StockMovementPageNotifier::StockMovementPageNotifier(AppContext& context, StockMovementQuery query, QObject* parent)
    : StockMovementPageNotifier(context, std::make_shared<Ask>(Ask{std::move(query), 0}), parent)
{
}

StockMovementPageNotifier::StockMovementPageNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent)
    : QueryNotifier(context, QStringLiteral("stockMovementPage"), {QStringLiteral("stock_movements"), ProductNotifier::kTable},
                    [ask, &context](QString businessId) {
                        // Copied before the work goes to the worker, so a later setQuery or show
                        // cannot change a read already under way.
                        const StockMovementQuery query = ask->query;
                        const int offset = ask->offset;
                        const std::optional<qsizetype> knownTotal = ask->kept.total();
                        return worker_read::onWorker<StockMovementPage>(
                            context, QStringLiteral("Stock movements"), QStringLiteral("The stock movements could not be read"),
                            [businessId = std::move(businessId), query, offset, knownTotal](SqliteConnection& c) {
                                return stock_movement_rows::page(c, businessId, query, offset, kStretch, knownTotal);
                            });
                    },
                    parent),
      m_ask(std::move(ask))
{
    // Any read but a move of the stretch (a new query, a booking, rows pulled) counts again.
    connect(this, &Notifier::changed, this, [this] {
        if (!m_moving && state().isLoading())
            m_ask->kept.drop();
    });
}

void StockMovementPageNotifier::setQuery(StockMovementQuery query)
{
    if (query == m_ask->query)
        return;
    m_ask->query = std::move(query);
    // An offset reached in the old result could lie past the end of the new one.
    m_ask->offset = 0;
    invalidate();
}

void StockMovementPageNotifier::show(int first, int last)
{
    if (!page_stretch::moveToShow(state(), first, last, kStretch, m_ask->offset, m_ask->kept))
        return;
    // Raised just around invalidate(): the changed handler sees it and leaves the kept total for
    // this read.
    m_moving = true;
    invalidate();
    m_moving = false;
}

int StockMovementPageNotifier::total() const
{
    return page_stretch::total(state().value);
}

const StockMovement* StockMovementPageNotifier::at(int row) const
{
    return page_stretch::at(state().value, row);
}

} // namespace tv

#include "moc_stock_movement_page_notifier.cpp"
