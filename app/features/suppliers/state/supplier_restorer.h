#pragma once

namespace tv {

// Deleted suppliers come back from the recycle bin through the supplier store's add.
void registerSupplierRestorer();

} // namespace tv
