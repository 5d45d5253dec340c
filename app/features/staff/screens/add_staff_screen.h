#pragma once
// Adds a member of staff, or edits one.
namespace tv {

void registerAddStaffPage();

} // namespace tv
