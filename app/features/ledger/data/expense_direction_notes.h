#pragma once
// Files kept before an expense-book "cash in" counted as money in hold its decision as money out
// (the all-entries list's kept rows, the ledger's group shares). Once per file and business in a
// run, the expense entries whose kept row says so are noted as due again, so the next settling
// decides them by today's rule; a file already put right notes none.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv {
class SqliteConnection;
}

namespace tv::expense_direction_notes {

// Whether the expense entry under the alias x is money in, by the expense book's own rule.
QByteArray cashInOf();
// Runs `note` (its one bind the business) the first time this file and business ask for `what`.
void noteOnce(SqliteConnection& c, const QString& businessId, const char* what, const QByteArray& note);
// A new run, as far as the notes go (tests of a kept file).
void forgetRun();

} // namespace tv::expense_direction_notes
