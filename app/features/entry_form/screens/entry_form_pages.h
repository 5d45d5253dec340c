#pragma once

namespace tv {

// "AddTransactionScreen", the page of "/add-transaction".
void registerEntryFormPages();

} // namespace tv
