#pragma once
// A ledger entry read straight from a statement's cells, by the reading rules of
// TransactionModel::fromJson, without a row map or JSON in between.
#include "features/ledger/models/transaction_model.h"

#include <optional>

namespace tv {

class SqliteCells;

namespace ledger_entry_cells {

// The columns a read selects, in this order, from `transactions` under the alias t; more may follow.
inline constexpr char kColumns[] = "t.id, t.business_id, t.customer_id, t.supplier_id, t.amount, t.type, t.sub_type, t.payment_method, "
                                   "t.notes, t.description, t.attachment_url, t.transaction_date, t.created_by, t.created_at, "
                                   "t.is_opening_balance";
inline constexpr int kColumnCount = 15;

// None for a row whose record would not read (a date that is no ISO-8601 text, an amount of text).
std::optional<TransactionModel> read(const SqliteCells& cells);

} // namespace ledger_entry_cells
} // namespace tv
