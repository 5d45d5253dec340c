#pragma once

namespace tv {

// The synced tables of the expenses feature. The pull takes them at two points of its order, so
// they register in two steps.
// The "expenses" table, which older screens read.
void registerExpenseTables();
// The expense book: its accounts, and its entries, each of which keeps its copy in "expenses".
void registerExpenseBookTables();

} // namespace tv
