#include "stock_figures_rows.h"

#include "core/offline/sqlite_connection.h"

#include <sqlite3.h>

#include <cmath>

namespace tv::stock_figures_rows {

namespace {

// A stored amount as a record reads it: a number, rounded half away from zero at the paisa.
std::optional<Money> moneyOf(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT ? Money::fromDouble(sqlite3_value_double(v)) : std::nullopt;
}

// tv_stock_value(own price, product price, quantity): the paisas a stock is worth, as
// ProductModel::stockValue works each row out (Money::times, so a half paisa rounds as the bill
// reads it, not as the double below it); a variation without a price of its own sells at the
// product's.
void sqlStockValue(sqlite3_context* ctx, int, sqlite3_value** args)
{
    const Money own = moneyOf(args[0]).value_or(Money{});
    const Money price = own.isPositive() ? own : moneyOf(args[1]).value_or(Money{});
    sqlite3_result_int64(ctx, price.times(sqlite3_value_double(args[2])).paisas());
}

void addStockValueTo(SqliteConnection& c)
{
    if (c.scalar("SELECT count(*) FROM pragma_function_list WHERE name = 'tv_stock_value'").toInt() > 0)
        return;
    if (sqlite3_create_function_v2(c.raw(), "tv_stock_value", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlStockValue, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        throw SqliteError(std::string("stock value function: ") + sqlite3_errmsg(c.raw()));
}

// Per product: how many variations its text holds, their stock together, and their value in
// paisas, each row's worth rounded on its own as the stock report sums them.
constexpr const char* kPerProduct =
    "SELECT p.item_type, p.stock_quantity, p.low_stock_threshold, "
    "  tv_stock_value(NULL, p.selling_price, coalesce(p.stock_quantity, 0)) AS own_value, "
    "  (SELECT count(*) FROM json_each(p.list) e WHERE e.type = 'object') AS variations, "
    "  (SELECT total(coalesce(json_extract(e.value, '$.stock_quantity'), 0)) FROM json_each(p.list) e WHERE e.type = 'object') AS held, "
    "  (SELECT sum(tv_stock_value(json_extract(e.value, '$.selling_price'), p.selling_price, "
    "                             coalesce(json_extract(e.value, '$.stock_quantity'), 0))) "
    "     FROM json_each(p.list) e WHERE e.type = 'object') AS held_value "
    "FROM (SELECT *, CASE WHEN json_valid(variations_json) AND json_type(variations_json) = 'array' "
    "                THEN variations_json ELSE '[]' END AS list "
    "      FROM products WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status <> 'pending_delete')) p";

} // namespace

StockFigures of(SqliteConnection& c, const QString& businessId)
{
    const QByteArray sql = QByteArray("SELECT "
                                      "  coalesce(sum(CASE WHEN variations > 0 THEN held_value ELSE own_value END), 0), "
                                      "  total(CASE WHEN lower(trim(item_type)) = 'service' THEN 0 "
                                      "             WHEN (CASE WHEN variations > 0 THEN held ELSE coalesce(stock_quantity, 0) END) "
                                      "                  <= coalesce(low_stock_threshold, 0) THEN 1 ELSE 0 END) "
                                      "FROM (") +
                           kPerProduct + ")";
    addStockValueTo(c);
    StockFigures figures;
    c.eachRow(sql, {businessId}, [&](const SqliteCells& cells) {
        figures.value = Money::fromPaisas(cells.integer(0));
        figures.lowStock = int(std::llround(cells.real(1)));
    });
    return figures;
}

} // namespace tv::stock_figures_rows
