#pragma once

namespace tv {

// "BillBookScreen" and "BillPreviewScreen".
void registerBillBookPages();

} // namespace tv
