#pragma once
// The home's sales figure, read from the books by one aggregate.
#include "core/utils/money.h"

#include <QtCore/QDate>
#include <QtCore/QList>

#include <utility>
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace tv {

class SqliteConnection;

namespace home_sales_rows {

// The sales of one local day: the day's bills at their totals after returns, and the credit
// sales to customers written in the ledger by hand (no voucher behind them, no opening balance).
// The ledger row a bill's voucher posts names that voucher, so a sale counts once, as its bill; a
// supplier's entries never count. Throws SqliteError.
Money daySales(SqliteConnection& c, const QString& businessId, const QDate& day);
// The same over whole local days, both ends included.
Money salesOfDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last);
// The salesOfDays() of each run of days (first, last), in one read of the short runs' days and
// one of the long runs.
QList<Money> salesOfRuns(SqliteConnection& c, const QString& businessId, const QList<std::pair<QDate, QDate>>& runs);


} // namespace home_sales_rows
} // namespace tv
