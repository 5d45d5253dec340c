/*
 * Looks up the cart's customer id in the customer list and returns a copy, or none when the id is
 * unset, empty or not listed.
 */
#include "basket_customer.h"

#include "features/customers/state/customer_notifier.h"
#include "features/pos/state/cart_notifier.h"

namespace tv {

std::optional<CustomerModel> basketCustomer()
{
    const std::optional<QString>& id = cartProvider().state().customerId;
    if (!id || id->isEmpty())
        return std::nullopt;
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id == id)
            return c;
    return std::nullopt;
}

} // namespace tv
