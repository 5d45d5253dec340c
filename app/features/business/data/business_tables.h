#pragma once

namespace tv {

// The synced tables of the business feature.
void registerBusinessTables();

} // namespace tv
