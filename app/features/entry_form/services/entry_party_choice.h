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

    // The bank account a save moves the money through: the opener's bank account, else the one
    // picked in the party box; none when the entry is no bank movement. Nothing else (a
    // category, a payment method) makes one.
    static std::optional<QString> bankAccountToSave(const EntryFormState& state, const EntryFormParams& params);
    // The party type a save writes: the one shown, else the one to tag; empty for none.
    static QString partyTypeToSave(const EntryFormState& state);
};

} // namespace tv
