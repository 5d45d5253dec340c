#pragma once

namespace tv {

// "InventoryScreen", the stock book of "/inventory".
void registerProductPages();

} // namespace tv
