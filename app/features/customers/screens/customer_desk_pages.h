#pragma once

namespace tv {

// From 850 px on, the customer list and a customer's ledger show the desktop customer view in the
// desktop frame; narrower, the pages registered before. Call after the customer pages.
void registerCustomerDeskPages();

} // namespace tv
