#pragma once

namespace tv {

// Deleted ledger and cash-book entries come back from the recycle bin through their stores' adds.
void registerEntryRestorers();

} // namespace tv
