#pragma once
namespace tv {

// The staff book's pages.
void registerStaffPages();

} // namespace tv
