#pragma once

namespace tv {

// The synced tables of the customers' loyalty points: each award or use of points.
void registerLoyaltyPointTables();

} // namespace tv
