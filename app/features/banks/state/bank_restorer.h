#pragma once

namespace tv {

// Bank accounts in the recycle bin come back through the bank store's add, with their entries.
void registerBankRestorer();

} // namespace tv
