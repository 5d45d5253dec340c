#pragma once

namespace tv {

// Deleted expense entries and accounts come back from the recycle bin through the expense
// stores; their bill files go when their items leave the bin for good.
void registerExpenseRestorer();

} // namespace tv
