#pragma once
// How the all-entries book names the party on the other side of an entry, and the bank accounts
// it may name. The book keeps these decisions in the file, so every reader of it (the
// all-transactions view, the reports hub's ledger book) makes them by this one rule.
#include "features/ledger/services/all_entries_ledger.h"
#include "features/parties/services/linked_party_resolver.h"

namespace tv {

AllEntriesLedger::LinkOf allEntriesLinkRule(PartyNames customers, PartyNames suppliers, PartyNames banks);
// The bank accounts that have an id, as id and bank name.
PartyNames allEntriesBanks();

} // namespace tv
