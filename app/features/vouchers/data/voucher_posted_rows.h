#pragma once
// The rows a voucher's posting writes into the other books, found again by their ids: each id is
// made from the voucher's id and the row's role, so a cancel takes back exactly what the posting
// wrote without a record of its own. Stock movements name the voucher in their reference instead.
#include "features/vouchers/services/voucher_book_effects.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

namespace voucher_posted_rows {

inline const QString kTransactions = QStringLiteral("transactions");
inline const QString kCashEntries = QStringLiteral("cash_entries");
inline const QString kStockMovements = QStringLiteral("stock_movements");

// The voucher's entry in its party's ledger. A bank movement of the same money (a receipt or a
// payment through a bank) carries this id too, so the cash book shows that money once.
QString partyEntryId(const QString& voucherId);
QString moneyMoveId(const QString& voucherId, VoucherMoneyMove::Role role);
// Every id the posting may have given a ledger or cash-book row.
QStringList allIds(const QString& voucherId);

// Moves a product's stock figure by a booked movement's change, as the product store does: the
// figure is a cache of the movements and is never queued itself. An unknown id changes nothing.
void moveStock(SqliteConnection& c, const QString& productId, double change);

} // namespace voucher_posted_rows
} // namespace tv
