#pragma once
// The rows a voucher's posting writes into the other books, found again by their ids: each id is
// made from the voucher's id and the row's role, so a cancel takes back exactly what the posting
// wrote without a record of its own. Stock movements name the voucher in their reference instead.
#include "features/vouchers/services/voucher_book_effects.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

namespace tv {

class SqliteConnection;
struct VoucherModel;

namespace voucher_posted_rows {

inline const QString kTransactions = QStringLiteral("transactions");
inline const QString kCashEntries = QStringLiteral("cash_entries");
inline const QString kStockMovements = QStringLiteral("stock_movements");

// The id of the row of one role of the voucher's posting. A movement of money that is a party
// entry's money carries that entry's id, so the cash book and the ledger show that money once.
QString rowIdOf(const QString& voucherId, PostingRole role);
// Every id the posting may have given a ledger or cash-book row.
QStringList allIds(const QString& voucherId);
// The id of the cash-book row of one money movement of the voucher.
QString moneyMoveRowId(const VoucherModel& v, const VoucherMoneyMove& move);
// The ledger and cash-book rows (table, id) the voucher's posting writes, from the voucher alone:
// the same on every counter, whether or not the rows have arrived there.
QList<std::pair<QString, QString>> postedRows(const VoucherModel& v);

// Moves a product's stock figure by a booked movement's change, as the product store does: the
// figure is a cache of the movements and is never queued itself. An unknown id changes nothing.
void moveStock(SqliteConnection& c, const QString& productId, double change);

} // namespace voucher_posted_rows
} // namespace tv
