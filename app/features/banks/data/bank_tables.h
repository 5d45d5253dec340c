#pragma once

namespace tv {

// The synced tables of the banks feature: the business's bank accounts.
void registerBankTables();

} // namespace tv
