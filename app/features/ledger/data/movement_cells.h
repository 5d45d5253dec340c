#pragma once
// Cash-book entries and expenses read straight from a statement's cells, by the reading rules of
// their records' fromJson, without a row map or JSON in between.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"

#include <optional>

namespace tv {

class SqliteCells;

namespace movement_cells {

// The columns a read selects, in this order, from `cash_entries` under the alias e.
inline constexpr char kCashColumns[] = "e.id, e.business_id, e.direction, e.amount, e.category, e.party_type, e.party_id, e.description, "
                                       "e.attachment_url, e.entry_date, e.created_at";
// None for a row whose record would not read.
std::optional<CashEntryModel> cashOf(const SqliteCells& cells);

// The columns a read selects, in this order, from `expense_entries` under the alias x.
inline constexpr char kExpenseColumns[] = "x.id, x.business_id, x.expense_account_id, x.amount, x.description, x.category, x.attachment_url, "
                                          "x.expense_date, x.created_at, x.party_id";
std::optional<ExpenseEntryModel> expenseOf(const SqliteCells& cells);

} // namespace movement_cells
} // namespace tv
