/*
 * Signs a party's balance as its debt to the business; every type but "Supplier" counts as a
 * customer.
 */
#include "party_statement.h"

namespace tv {

Money PartyStatementParty::owedToBusiness() const
{
    return tv::owedToBusiness(isSupplier() ? PartyKind::supplier : PartyKind::customer, balance);
}

} // namespace tv
