#pragma once

namespace tv {

// The synced tables of the account feature.
void registerProfileTables();

} // namespace tv
