#pragma once
// The income statement of a range, read from the books in a few aggregates on one connection:
// the paid bills and their goods' cost, the combined book's rows (party ledger, cash book,
// expenses) that count as revenue, purchases or expenses, and the expense entries no ledger row
// stands for. A row that names a counted bill's number as a whole token, or was booked by a
// counted bill's voucher, is that sale again; a customer's payment settles a sale counted already
// and is never revenue. Throws SqliteError.
#include "features/reports/models/profit_loss_statement.h"

#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace profit_loss_rows {

// Whole local days: 00:00 of the start's day to 23:59:59.999 of the end's.
ProfitLossStatement statement(SqliteConnection& c, const QString& businessId, const ReportDateRange& range);

} // namespace profit_loss_rows
} // namespace tv
