#pragma once
#include "features/parties/models/party_name_maps.h"

namespace tv {

class ProviderScope;

// The names of the lists loaded now; read on each use, never kept.
PartyNameMaps partyNameMapsProvider(ProviderScope& scope);

} // namespace tv
