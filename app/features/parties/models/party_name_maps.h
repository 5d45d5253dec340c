#pragma once
// The business's customers, suppliers and bank accounts by id and name, for naming the party on
// the other side of an entry. A list not loaded yet is empty.
#include "features/parties/services/linked_party_resolver.h"

namespace tv {

struct PartyNameMaps {
    PartyNames customers{};
    PartyNames suppliers{};
    PartyNames banks{};
};

} // namespace tv
