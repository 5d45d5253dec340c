#pragma once

namespace tv {

// The synced tables of the customers' installment plans: the plans, and the payments made on them.
void registerInstallmentTables();

} // namespace tv
