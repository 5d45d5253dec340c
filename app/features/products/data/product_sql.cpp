/*
 * Registers four scalar functions on a SQLite connection; their callbacks unpack the arguments,
 * leave the arithmetic to Money or ProductModel and return a plain number. addTo must have run on
 * a connection before a statement there names one of them. The callbacks keep nothing between
 * calls.
 */
#include "product_sql.h"

#include "features/products/models/product_model.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/money.h"

#include <sqlite3.h>

namespace tv::product_sql {

namespace {

QString textOf(sqlite3_value* v)
{
    // The text is fetched before its length because the fetch may convert the value to UTF-8, and
    // the byte count must be that of the converted text. SQL NULL gives a null string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(v)) : QString();
}

// A stored amount as a record reads it: a number, rounded half away from zero at the paisa.
std::optional<Money> moneyOf(sqlite3_value* v)
{
    // A number stored as text is no amount here, and neither is NULL; the callbacks below then
    // work with zero.
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT ? Money::fromDouble(sqlite3_value_double(v)) : std::nullopt;
}

void stockValue(sqlite3_context* ctx, int, sqlite3_value** args)
{
    const Money own = moneyOf(args[0]).value_or(Money{});
    // An own price of zero or less also falls back: own 0, product price 50 and quantity 3 give
    // 15000 paisas.
    const Money price = own.isPositive() ? own : moneyOf(args[1]).value_or(Money{});
    sqlite3_result_int64(ctx, price.times(sqlite3_value_double(args[2])).paisas());
}

void heldProfit(sqlite3_context* ctx, int, sqlite3_value** args)
{
    // A missing purchase price counts as zero, so the whole selling price is profit: selling 120,
    // no purchase price and quantity 2 give 24000 paisas.
    const Money unit = moneyOf(args[0]).value_or(Money{}) - moneyOf(args[1]).value_or(Money{});
    sqlite3_result_int64(ctx, unit.isPositive() ? unit.times(sqlite3_value_double(args[2])).paisas() : 0);
}

void onHand(sqlite3_context* ctx, int, sqlite3_value** args)
{
    // Just these two fields are filled, so if stockOnHand comes to need another column, this
    // function needs another argument. An empty list, "[]", is two bytes long, hence the length
    // test.
    ProductModel p;
    p.stockQuantity = sqlite3_value_double(args[1]);
    // Most products have no variations: their own figure without decoding anything.
    if (sqlite3_value_type(args[0]) == SQLITE_TEXT && sqlite3_value_bytes(args[0]) > 2)
        p.variationsJson = textOf(args[0]);
    sqlite3_result_double(ctx, p.stockOnHand());
}

void expiresBefore(sqlite3_context* ctx, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const std::optional<QDateTime> expiry = ProductModel::storedTimeOf(textOf(args[0]));
    // The comparison is strict: an expiry exactly at the given moment answers 0, as does text that
    // does not read as a time.
    sqlite3_result_int(ctx, expiry && expiry->toMSecsSinceEpoch() < sqlite3_value_int64(args[1]) ? 1 : 0);
}

} // namespace

void addTo(SqliteConnection& c)
{
    if (c.scalar("SELECT count(*) FROM pragma_function_list WHERE name = 'tv_on_hand'").toInt() > 0)
        return;
    // SQLite may reuse the result of a deterministic function for equal arguments, so a callback
    // must not read the clock; expiresBefore gets its moment as an argument.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(c.raw(), "tv_stock_value", 3, flags, nullptr, stockValue, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(c.raw(), "tv_held_profit", 3, flags, nullptr, heldProfit, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(c.raw(), "tv_on_hand", 2, flags, nullptr, onHand, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(c.raw(), "tv_expires_before", 2, flags, nullptr, expiresBefore, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqliteError(std::string("product functions: ") + sqlite3_errmsg(c.raw()));
}

} // namespace tv::product_sql
