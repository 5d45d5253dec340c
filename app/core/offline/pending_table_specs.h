#pragma once
// The synced tables whose features are not built yet. Each feature that is built moves its
// tables' specs out of this file into its own folder.

namespace tv {

void registerPendingTableSpecs();

} // namespace tv
