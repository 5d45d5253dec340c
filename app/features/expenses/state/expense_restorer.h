#pragma once

namespace tv {

// Deleted expense entries come back from the recycle bin through the expense store.
void registerExpenseRestorer();

} // namespace tv
