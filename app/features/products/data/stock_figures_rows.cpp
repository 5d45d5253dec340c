#include "stock_figures_rows.h"

#include "features/products/data/product_sql.h"
#include "features/products/data/stock_book_rows.h"

#include "core/offline/sqlite_connection.h"

#include <cmath>

namespace tv::stock_figures_rows {

namespace {

// Per product: whether it is low as the Low Stock tab lists it, how many variations its text
// holds, and their value in paisas, each row's worth rounded on its own as the stock report sums
// them.
QByteArray perProduct()
{
    return "SELECT (" + stock_book_rows::lowStockTest() + ") AS low, "
    "  tv_stock_value(NULL, p.selling_price, coalesce(p.stock_quantity, 0)) AS own_value, "
    "  (SELECT count(*) FROM json_each(p.list) e WHERE e.type = 'object') AS variations, "
    "  (SELECT sum(tv_stock_value(json_extract(e.value, '$.selling_price'), p.selling_price, "
    "                             coalesce(json_extract(e.value, '$.stock_quantity'), 0))) "
    "     FROM json_each(p.list) e WHERE e.type = 'object') AS held_value "
    "FROM (SELECT *, CASE WHEN json_valid(variations_json) AND json_type(variations_json) = 'array' "
    "                THEN variations_json ELSE '[]' END AS list "
    "      FROM products WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status <> 'pending_delete')) p";
}

} // namespace

StockFigures of(SqliteConnection& c, const QString& businessId)
{
    const QByteArray sql = QByteArray("SELECT "
                                      "  coalesce(sum(CASE WHEN variations > 0 THEN held_value ELSE own_value END), 0), "
                                      "  total(low) "
                                      "FROM (") +
                           perProduct() + ")";
    product_sql::addTo(c);
    StockFigures figures;
    c.eachRow(sql, {businessId}, [&](const SqliteCells& cells) {
        figures.value = Money::fromPaisas(cells.integer(0));
        figures.lowStock = int(std::llround(cells.real(1)));
    });
    return figures;
}

} // namespace tv::stock_figures_rows
