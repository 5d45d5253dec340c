#pragma once
// The stock movement history of the active business read a stretch at a time, newest first: the
// movements around what is on screen, with how many there are, read on the database worker. A
// new query reads from the top; a row out of the held stretch moves it, keeping the count; rows of the movements or
// the products pulled from the backend read it again, and so does invalidate() after a booking.
#include "features/products/data/stock_movement_rows.h"

#include "core/providers/page_stretch.h"
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"

#include <memory>

namespace tv {

class StockMovementPageNotifier : public QueryNotifier<QueryState<StockMovementPage>> {
    Q_OBJECT
public:
    // Rows held around those on screen: a few screens' worth either way.
    static constexpr int kStretch = 300;

    StockMovementPageNotifier(AppContext& context, StockMovementQuery query, QObject* parent = nullptr);

    const StockMovementQuery& query() const { return m_ask->query; }
    // A changed query reads again from the first row; the same one reads nothing.
    void setQuery(StockMovementQuery query);
    // Rows first to last are about to show: the stretch around them is read unless held or asked.
    void show(int first, int last);
    // How many there are, as far as read (0 before the first answer).
    int total() const;
    // The movement of the row, or none while its stretch is read.
    const StockMovement* at(int row) const;
    bool hasAnswer() const { return state().value.has_value(); }

private:
    struct Ask {
        StockMovementQuery query;
        int offset = 0;
        page_stretch::KeptTotal kept;
    };
    StockMovementPageNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent);

    std::shared_ptr<Ask> m_ask;
    // Set while a move of the stretch asks its read: that read keeps the count.
    bool m_moving = false;
};

} // namespace tv
