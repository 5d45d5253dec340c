#pragma once
// The six accounting reports of the voucher book, each printable.

namespace tv {

// Makes "VoucherReportsScreen" a page of the router.
void registerVoucherReportsPage();

} // namespace tv
