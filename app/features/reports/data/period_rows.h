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

#include <functional>

namespace tv {

class SqliteConnection;
struct PeriodBillsSummary;

namespace period_rows {

// Local 00:00 of the period's first day at `now` (ledger_totals::periodStart).
QDateTime startOf(ReportPeriod period, const QDateTime& now);

// The period from its first moment (ledger_totals::periodStart) on; entries dated after now
// belong to it too. The totals and the entries are those of ledger_totals::report over the
// stores' lists.
PeriodFigures figures(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);
// What the combined book took in (payments received and money in, as figures() counts them) on
// the local days from first up to, not including, end.
Money collectionsOfDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& end);
// Newest first by the instant of their dates (entries of one moment: the ledger's, the cash
// book's, the expenses'; then the last made first), read by offset in that order; count < 0: all
// from offset.
QList<TransactionModel> entries(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, qint64 offset, int count);
// Every entry of the period in that order, handed over a stretch at a time (a year's CSV).
void eachEntry(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now,
               const std::function<void(const TransactionModel&)>& take);

// Bills created at or after `from`, no upper bound.
PeriodBillsSummary billsSummary(SqliteConnection& c, const QString& businessId, const QDateTime& from);
// Newest first, with their lines; count < 0: all from offset.
QList<InvoiceModel> bills(SqliteConnection& c, const QString& businessId, const QDateTime& from, qint64 offset, int count);

} // namespace period_rows
} // namespace tv
