#pragma once

namespace tv {

// The ledger's documents in the cloud mirror: the accounting vouchers in full.
void registerLedgerMirrorDomains();

} // namespace tv
