#pragma once

namespace tv {

// The synced tables of the customer feature.
void registerCustomerTables();

} // namespace tv
