#pragma once
// A stock list of the active business read a stretch at a time: the products around what is on
// screen that pass its tab, search and category, with how many pass, read on the database worker
// and completed from the mirror's meta for that stretch only. A new query reads from the top; a
// row out of the held stretch moves it, keeping the count; the expiring list's next minute reads
// the same stretch again.
#include "features/products/data/stock_book_rows.h"

#include "core/providers/page_stretch.h"
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

#include <memory>

namespace tv {

class ProviderScope;

class StockBookPageNotifier : public QueryNotifier<QueryState<StockBookPage>> {
    Q_OBJECT
public:
    // Rows held around those on screen: a few screens' worth either way.
    static constexpr int kStretch = 300;

    StockBookPageNotifier(AppContext& context, StockBookQuery query, QObject* parent = nullptr);

    const StockBookQuery& query() const { return m_ask->query; }
    // A changed query reads again from the first row; the same one reads nothing.
    void setQuery(StockBookQuery query);
    // Rows first to last are about to show: the stretch around them is read unless held or asked.
    void show(int first, int last);
    // How many pass, as far as read (0 before the first answer).
    int total() const;
    // The product of the row, or none while its stretch is read.
    const ProductModel* at(int row) const;
    // The held products, in list order.
    QList<ProductModel> held() const;
    bool hasAnswer() const { return state().value.has_value(); }
    // Whether the answer held is that of the query asked now (its count and rows are this list's).
    bool answersQuery() const { return state().value && state().value->query == m_ask->query; }

private:
    struct Ask {
        StockBookQuery query;
        int offset = 0;
        page_stretch::KeptTotal kept;
    };
    StockBookPageNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent);

    std::shared_ptr<Ask> m_ask;
    // Set while a move of the stretch asks its read: that read keeps the count.
    bool m_moving = false;
};

} // namespace tv
