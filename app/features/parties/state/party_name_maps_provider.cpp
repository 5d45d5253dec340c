#include "party_name_maps_provider.h"

#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_list_notifiers.h"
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
    for (const BankParty& bank : bankPartiesProvider(scope).state())
        maps.banks.append({bank.id, bank.bankName});
    return maps;
}

} // namespace tv
