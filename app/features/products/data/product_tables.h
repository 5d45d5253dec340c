#pragma once
// How the products feature's tables travel. The pull takes them at three points of its order, so
// they register in three steps.

namespace tv {

// The products: their pull fills what a backend row lacks from this device's meta and pictures,
// and settles stock that was sold here but not yet sent.
void registerProductTables();
// The item attributes (categories, brands, units and the like).
void registerItemAttributeTables();
// The stock movements, which carry every change of a product's stock.
void registerStockMovementTables();

} // namespace tv
