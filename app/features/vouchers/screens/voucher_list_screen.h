#pragma once
// The voucher register: the shop's vouchers newest first, filtered by type, status, date and search.

namespace tv {

// Makes "VoucherListScreen" a page of the router.
void registerVoucherListPage();

} // namespace tv
