#pragma once

namespace tv {

// Registers the description of every synced table, once per process: each built feature's own
// tables, then the tables of features not built yet.
void registerSyncedTables();

} // namespace tv
