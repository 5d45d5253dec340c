#pragma once
// Where an approved voucher reaches the other books: party balances and ledger, stock, bank
// balances and the cash book. Runs inside the voucher's own save transaction, so the voucher and
// its effects are stored together or not at all.
namespace tv {

class SqliteConnection;
struct VoucherModel;

// Writes nothing yet: an approved voucher is stored with its lines and changes no other book
// until the posting rules are in place. Called exactly once per voucher, at the save that
// approves it; it may throw, which rolls the whole save back.
void postVoucherToBooks(SqliteConnection& c, const VoucherModel& voucher);

} // namespace tv
