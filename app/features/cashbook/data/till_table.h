#pragma once
// The till's rows kept in the file (_till_rows): each cash-book row and ledger entry that passed
// the till with its local day, direction, money, category and times, decided by the till's own
// SQL. Triggers note the rows and parties that changed; settle() decides them again, and fills a
// business's table a batch at a time the first time (the books answer until it is filled).
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace till_table {

// The table made current for the business as far as one call goes: the noted rows decided again,
// and the first fill taken on for a moment. True when the table holds the business's whole till;
// false while it fills, in a file that takes no writes, or when the file could not be written
// (the books answer; the table is put right by a later read).
bool settle(SqliteConnection& c, const QString& businessId);

} // namespace till_table
} // namespace tv
