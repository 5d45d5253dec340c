#pragma once

namespace tv {

// Registers, once per process, what every feature shares through the backend: the description
// of each synced table, in the order the pull takes them, and the documents of the cloud mirror,
// in the order a full refresh takes them. Each feature describes its own from its folder; only
// the order is decided here, where every feature is known.
void registerSyncedTables();

} // namespace tv
