#pragma once
// A report period of the hub read from the books: the combined book's totals (party ledger, cash
// book, expenses, a cash-book entry mirroring a ledger entry counted once, as the ledger entry),
// its entries newest first in pages, and the sales bills since the period's start with their
// summary. Throws SqliteError.
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/ledger_totals.h"
#include "features/pos/models/invoice_model.h"
#include "features/reports/models/period_figures.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace tv {

class SqliteConnection;
struct PeriodBillsSummary;

namespace period_rows {

// The period from its first moment (ledger_totals::periodStart) on; entries dated after now
// belong to it too.
PeriodFigures figures(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);
// Newest first; count < 0: all from offset.
QList<TransactionModel> entries(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, qint64 offset, int count);

// Bills created at or after `from`, no upper bound.
PeriodBillsSummary billsSummary(SqliteConnection& c, const QString& businessId, const QDateTime& from);
// Newest first, with their lines; count < 0: all from offset.
QList<InvoiceModel> bills(SqliteConnection& c, const QString& businessId, const QDateTime& from, qint64 offset, int count);

} // namespace period_rows
} // namespace tv
