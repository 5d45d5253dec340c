/*
 * Builds lists of id and name pairs from what the customer, supplier and bank stores hold at the
 * moment of the call.
 */
#include "party_name_maps_provider.h"

#include "features/customers/state/customer_notifier.h"
#include "features/banks/state/bank_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

template <typename Store>
PartyNames loadedNames(const Store& store)
{
    PartyNames names;
    // A record whose id is unset is skipped: dereferencing the empty optional would be undefined,
    // and a name without an id could not be looked up.
    for (const auto& record : store.state().listOrEmpty())
        if (record.id)
            names.append({*record.id, record.name});
    return names;
}

} // namespace

PartyNameMaps partyNameMapsProvider(ProviderScope& scope)
{
    return PartyNameMaps{loadedNames(customersProvider(scope)), loadedNames(suppliersProvider(scope)), bankNamesProvider(scope)};
}

PartyNames bankNamesProvider(ProviderScope& scope)
{
    // The names only: the accounts' balances (the whole cash book) are not needed for them.
    PartyNames banks;
    for (const BankAccountModel& bank : bankAccountsProvider(scope).state().listOrEmpty())
        banks.append({bank.idOrEmpty(), bank.bankName});
    return banks;
}

} // namespace tv
