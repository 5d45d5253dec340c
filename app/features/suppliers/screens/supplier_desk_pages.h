#pragma once

namespace tv {

// From 850 px on, the supplier list and a supplier's ledger show the desktop supplier view in the
// desktop frame; narrower, the pages registered before. Call after the supplier pages.
void registerSupplierDeskPages();

} // namespace tv
