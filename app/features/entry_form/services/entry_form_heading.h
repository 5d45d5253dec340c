#pragma once
// What the entry form says about the entry it holds: its title, the category it opens with and
// the name in its party box. An entry booked to a customer or a supplier is named by the party's
// column ("YOU GAVE" / "YOU GOT"), by the same sign rule as the ledger; one without a party is a
// cash-book "Cash In" or "Cash Out".
#include "features/entry_form/models/entry_form_params.h"
#include "features/entry_form/state/entry_form_state.h"
#include "features/ledger/services/party_ledger.h"

#include <optional>

namespace tv {

class EntryFormHeading {
public:
    // The customer or supplier whose ledger the save books to; none for the cash book or a bank
    // account alone.
    static std::optional<PartyKind> bookedParty(const EntryFormState& state, const EntryFormParams& params);
    // "YOU GAVE" or "YOU GOT" for a party's entry, else "Cash In" or "Cash Out".
    static QString title(const EntryFormState& state, const EntryFormParams& params);
    // The category of an entry that carries none: goods or money a party is given, or goods got
    // from it on credit, are no expense of the shop ("Other"); the rest by direction, "Sales" or
    // "Expense".
    static QString defaultCategory(const EntryFormState& state, const EntryFormParams& params);
    // The party box's text: the party chosen or tagged, else the party whose ledger opened the
    // form; empty for none.
    static QString partyBoxName(const EntryFormState& state, const EntryFormParams& params);
};

} // namespace tv
