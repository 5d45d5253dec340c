#pragma once
// The hub's CSV of a period's entries (party ledger, cash book, expenses), newest first: three
// lines naming the business, the period and when it was made, an empty line, the header and one
// row per entry. Fields are written as RFC 4180 has them and guarded against formulas; amounts are
// plain numbers of the exact paisa value.
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/ledger_totals.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class AppContext;
class SqliteConnection;

namespace period_entries_csv {

inline constexpr char kHeader[] = "Date,Type,Payment Method,Notes,Amount";

// "daily", "weekly", "monthly" or "yearly".
QString periodName(ReportPeriod period);
// The preamble and the header, each line ended by a line feed.
QString preamble(const QString& businessName, ReportPeriod period, const QDateTime& generated);
// One entry's row and its line feed, added to `out`.
void appendRow(QString& out, const TransactionModel& entry);
// The whole file's text over these entries, in their order.
QString text(const QString& businessName, ReportPeriod period, const QDateTime& generated, const QList<TransactionModel>& entries);
// The period's entries read from the books and written as they stream, on the connection given
// (the worker's), as the UTF-8 bytes of the file. Throws SqliteError.
QByteArray build(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QString& businessName, const QDateTime& now);

// "<business>_Report_<period>.csv", the business name through the one file-name rule.
QString fileName(const QString& businessName, ReportPeriod period);
// The text that goes with the file: the name as typed and " Business Report".
QString shareText(const QString& businessName);

} // namespace period_entries_csv

// The active business's entries of the period written on the database worker in one job, then
// handed to the share sheet as a "text/csv" file. Empty once the sheet took it; else the reason
// of the read, write or share that failed, and nothing was shared.
QCoro::Task<QString> sharePeriodEntriesCsv(AppContext& context, ReportPeriod period, QString businessName);

} // namespace tv
