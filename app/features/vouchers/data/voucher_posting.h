#pragma once
// Where an approved voucher reaches the other books: the party's ledger, stock, bank accounts and
// the cash book. Its rows are written through the offline repository inside the voucher's own save
// transaction, each marked pending with its queued change, so the voucher and its effects are
// stored together or not at all and the rows reach the backend like any other write.
#include <QtCore/QString>

namespace tv {

class AppContext;
class LocalUnitOfWork;
class SqliteConnection;
struct VoucherModel;

// The rows the posting writes, read against the open connection (the stock a movement starts
// from). Balances are not written: a party's balance is its ledger entries and a bank's its
// cash-book entries, so a cached figure moved beside them would count the voucher twice. Only
// the products' stock figure, a cache of their movements, moves with them.
LocalUnitOfWork postingWrites(SqliteConnection& c, const VoucherModel& voucher);

// Called exactly once per voucher, at the save that approves it, on that save's transaction; it
// throws, which rolls the whole save back.
void postVoucherToBooks(AppContext& context, SqliteConnection& c, const VoucherModel& voucher);

} // namespace tv
