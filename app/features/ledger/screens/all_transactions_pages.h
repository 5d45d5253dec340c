#pragma once

namespace tv {

// "AllTransactionsScreen", the page of "/all-transactions".
void registerAllTransactionsPages();

} // namespace tv
