#pragma once
// The business's customers, suppliers and bank accounts as the entry form looks names up in
// them: id and name, in the order of the loaded lists. A list not loaded yet is empty.
#include "features/parties/services/linked_party_resolver.h"

namespace tv {

struct EntryPartyLists {
    PartyNames customers{};
    PartyNames suppliers{};
    PartyNames banks{};

    static std::optional<QString> nameIn(const PartyNames& names, const std::optional<QString>& id);
};

} // namespace tv
