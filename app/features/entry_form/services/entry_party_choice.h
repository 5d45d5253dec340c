#pragma once
// Picking and clearing the party in the entry form's party box. A picked customer or supplier
// replaces the other kind unless the opener is one; a picked bank account keeps them, so the
// money of the opener's customer or supplier moves through that account.
#include "core/ledger/linked_party_info.h"
#include "features/entry_form/models/entry_form_params.h"
#include "features/entry_form/state/entry_form_state.h"

namespace tv {

class EntryPartyChoice {
public:
    static void choose(EntryFormState& state, const EntryFormParams& params, const LinkedPartyInfo& picked);
    // Empties the box; the ids return to the opener's own.
    static void clear(EntryFormState& state, const EntryFormParams& params);
};

} // namespace tv
