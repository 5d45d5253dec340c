#pragma once
// Puts a removed roster entry back from the recycle bin.

namespace tv {

void registerCashierRestorer();

} // namespace tv
