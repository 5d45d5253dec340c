#pragma once
#include "features/parties/models/party_name_maps.h"

namespace tv {

class ProviderScope;

// The names of the lists loaded now; read on each use, never kept.
PartyNameMaps partyNameMapsProvider(ProviderScope& scope);
// The bank accounts' names alone (a short list the bank store keeps).
PartyNames bankNamesProvider(ProviderScope& scope);

} // namespace tv
