#pragma once
// The synced tables whose features are not built yet. Each feature that is built moves its
// tables' descriptions out of this file into its own folder.

namespace tv {

void registerPendingTableSpecs();

} // namespace tv
