#pragma once

namespace tv {

// Customers in the recycle bin come back through the customer store's add.
void registerCustomerRestorer();

} // namespace tv
