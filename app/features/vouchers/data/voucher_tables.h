#pragma once

namespace tv {

// The synced tables of the voucher book: a voucher, then its lines and audit rows, which name it.
void registerVoucherTables();

} // namespace tv
