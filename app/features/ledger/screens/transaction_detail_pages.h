#pragma once

namespace tv {

// The entry detail page of "/transaction-detail" and "/customers/transaction-detail".
void registerTransactionDetailPages();

} // namespace tv
