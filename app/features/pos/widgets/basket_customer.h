#pragma once
// The customer the basket is billed to, as the checkout chose him and the payment takes him.
#include "features/customers/models/customer_model.h"

#include <optional>

namespace tv {

// The basket's customer as the store holds him; none for the walk-in customer or for one the
// store no longer holds.
std::optional<CustomerModel> basketCustomer();

} // namespace tv
