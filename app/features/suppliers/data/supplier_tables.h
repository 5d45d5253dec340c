#pragma once

namespace tv {

// The synced tables of the supplier feature.
void registerSupplierTables();

} // namespace tv
