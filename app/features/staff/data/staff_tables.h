#pragma once

namespace tv {

// The synced tables of the staff feature: the staff accounts of a business and their daily marks.
void registerStaffTables();

} // namespace tv
