#pragma once
// The list of a party store: the list state every store shares.
#include "core/providers/list_state.h"

namespace tv {

template <typename Record>
using PartyListState = ListState<Record>;

} // namespace tv
