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
    for (const auto& record : store.state().listOrEmpty())
        if (record.id)
            names.append({*record.id, record.name});
    return names;
}

} // namespace

PartyNameMaps partyNameMapsProvider(ProviderScope& scope)
{
    PartyNameMaps maps{loadedNames(customersProvider(scope)), loadedNames(suppliersProvider(scope)), {}};
    // The names only: the accounts' balances (the whole cash book) are not needed for them.
    for (const BankAccountModel& bank : bankAccountsProvider(scope).state().listOrEmpty())
        maps.banks.append({bank.idOrEmpty(), bank.bankName});
    return maps;
}

} // namespace tv
