/*
 * Finds a party's name by id: the first match that has a name wins, and no id finds nothing.
 */
#include "entry_party_lists.h"

namespace tv {

std::optional<QString> EntryPartyLists::nameIn(const PartyNames& names, const std::optional<QString>& id)
{
    if (!id || id->isEmpty())
        return std::nullopt;
    for (const auto& [partyId, name] : names)
        if (partyId == *id && !name.isEmpty())
            return name;
    return std::nullopt;
}

} // namespace tv
