#pragma once
// A product's own rules as SQL functions on one connection, so the stock book's filters and
// figures in SQL answer exactly as the record does:
//   tv_stock_value(own price, product price, quantity)  paisas, as ProductModel::stockValue works a
//                                                       row out (Money::times; a variation without
//                                                       a price of its own at the product's)
//   tv_held_profit(selling, purchase, quantity)         paisas of the profit held in that stock, 0
//                                                       for a product earning nothing on a unit
//   tv_on_hand(variations_json, stock_quantity)         ProductModel::stockOnHand
//   tv_expires_before(expiry_date, ms since the epoch)  1 when the stored expiry reads as a time
//                                                       before it, else 0
namespace tv {

class SqliteConnection;

namespace product_sql {

// Adds the functions once per connection. Throws SqliteError.
void addTo(SqliteConnection& c);

} // namespace product_sql
} // namespace tv
