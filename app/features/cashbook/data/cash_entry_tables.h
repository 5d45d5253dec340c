#pragma once

namespace tv {

// The cash book's `cash_entries`, pulled after the ledger's entries.
void registerCashEntryTables();

} // namespace tv
