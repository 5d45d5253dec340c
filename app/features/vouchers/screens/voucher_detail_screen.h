#pragma once
// One stored voucher in full, with print, share, duplicate and cancel by reversal.

namespace tv {

// Makes "VoucherDetailScreen" a page of the router.
void registerVoucherDetailPage();

} // namespace tv
