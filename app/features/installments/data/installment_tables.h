#pragma once
#include "core/providers/record_table.h"

namespace tv {

// The synced tables of the customers' installment plans: the plans, and the payments made on them.
void registerInstallmentTables();

// The plans' table as the installment store writes it.
RecordTable installmentsTable();
// The payments' table: written only alongside a plan's own write.
RecordTable installmentPaymentsTable();

} // namespace tv
