#pragma once
// How `products` and `stock_movements` travel: the products feature takes both tables over.

namespace tv {

// After the descriptions the data layer still keeps for tables without a feature: the product
// table keeps their pull hooks and adds its own.
void registerProductTables();

} // namespace tv
