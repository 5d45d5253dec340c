#pragma once

namespace tv {

// The tax-authority profile and its audit rows, synced per business. The bearer token never
// travels: a payload that still names it (queued by an older build) is sent without it.
void registerFbrTables();

} // namespace tv
