#pragma once

namespace tv {

// Deleted bills come back from the recycle bin through the bill store's restore.
void registerInvoiceRestorer();

} // namespace tv
