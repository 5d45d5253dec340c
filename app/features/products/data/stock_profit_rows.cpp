/*
 * Lets SQLite add up the held profit product by product and hands back the sum as Money.
 */
#include "stock_profit_rows.h"

#include "features/products/data/product_sql.h"

#include "core/offline/sqlite_connection.h"

namespace tv::stock_profit_rows {

Money held(SqliteConnection& c, const QString& businessId)
{
    // The statement calls tv_held_profit, so the functions go on the connection first. Without
    // products the sum is NULL, and coalesce makes it 0.
    product_sql::addTo(c);
    Money total;
    c.eachRow("SELECT coalesce(sum(tv_held_profit(selling_price, purchase_price, coalesce(stock_quantity, 0))), 0) FROM products "
              "WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status <> 'pending_delete')",
              {businessId}, [&](const SqliteCells& cells) { total = Money::fromPaisas(cells.integer(0)); });
    return total;
}

} // namespace tv::stock_profit_rows
