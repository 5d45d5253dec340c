#pragma once
// The voucher book's pages: the register, the entry form, the detail screen and the reports.

namespace tv {

void registerVoucherPages();

} // namespace tv
