#pragma once
// What a cancel writes into the other books: everything the voucher's posting wrote is taken back.
// Its ledger and cash-book rows are deleted through the offline repository (so the deletes reach
// the backend too), and each stock movement gets its counter-movement, moving the stock back, as
// stock travels between counters only as movements. A voucher another counter posted may be
// cancelled here before its rows have arrived: what to take back follows from the voucher itself.
namespace tv {

class LocalUnitOfWork;
class SqliteConnection;
struct VoucherModel;

// The rows found on the open connection; nothing for a voucher whose posting wrote nothing.
LocalUnitOfWork reversalWrites(SqliteConnection& c, const VoucherModel& voucher);

// The ledger and cash-book rows still live here of the business's cancelled vouchers. A cancel on
// another counter deletes them there and on the backend; a counter whose own rows of the voucher
// reached the backend after that delete still holds them (and sends them back), so its take-over
// deletes them again. Stock needs nothing: the cancel's counter-movements travel on their own.
LocalUnitOfWork leftoverPostingDeletes(SqliteConnection& c, const QString& businessId);

} // namespace tv
