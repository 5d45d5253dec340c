#pragma once

namespace tv {

// Gives the ledger the stock writes of its entries' goods (see EntryGoods), kept by the products.
void registerEntryGoodsKeeper();

} // namespace tv
