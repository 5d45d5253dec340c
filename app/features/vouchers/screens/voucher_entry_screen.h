#pragma once
// The one form in which a voucher of any type is written, saved as a draft or posted.

namespace tv {

// Makes "VoucherEntryScreen" a page of the router.
void registerVoucherEntryPage();

} // namespace tv
