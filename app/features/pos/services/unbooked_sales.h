#pragma once
// The sales vouchers the books refused on this counter, kept in the local file (never sent) until
// they land, written in the sale's own transaction. A live
// bill with no voucher of its own id is not yet in the books; only the counter that made the bill
// posts it again: its voucher's id is the same on every counter, and a bill from another counter
// gets its voucher from there, so a copy written here would book the sale twice.
#include "features/vouchers/models/voucher_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

namespace unbooked_sales {

// Keeps the refused voucher as it was drawn up at the sale, in place of one kept for its bill
// before, on the sale's open transaction. A voucher of no amount has nothing to post and is not
// kept. Throws SqliteError, which rolls the sale back.
void remember(SqliteConnection& c, const VoucherModel& draft);
// The kept vouchers of the business whose bill is live and still without a voucher of that id,
// found in one query; the others (the bill gone, its voucher landed) are forgotten. Nothing kept:
// nothing read. Throws SqliteError.
QList<VoucherModel> waiting(SqliteConnection& c, const QString& business);
void forget(SqliteConnection& c, const QStringList& billIds);

} // namespace unbooked_sales
} // namespace tv
