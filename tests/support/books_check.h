#pragma once
// The books check: every book of a business recomputed from its stored rows, and the figures the
// screens show (worked out by the app's own functions) held against the double-entry vouchers,
// the stock movements and the bills' own lines.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {
class AppContext;
class SqliteConnection;
} // namespace tv

namespace tv::test {

// Each disagreement as one line that names what disagrees and by how much; empty when the books
// agree. "Today" is the local day of now. A row no record can be read from is a line too.
QStringList booksDisagreements(SqliteConnection& db, const QString& businessId, const QDateTime& now);
// On the context's own database, today by the app's clock.
QStringList booksDisagreements(AppContext& context, const QString& businessId);
// What the screens show of each book on the context's database, one sorted line each: every
// party's balance, every bank's, the cash in hand and every product's stock; two counters of one
// shop that hold the same books show the same lines.
QStringList booksFigures(AppContext& context, const QString& businessId);

} // namespace tv::test
