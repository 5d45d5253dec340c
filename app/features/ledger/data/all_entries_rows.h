#pragma once
// The all-entries list of one business read from the local books on one connection (the
// database worker's), as the combined list makes it from the stores' lists: every listed ledger
// entry with the party its tag or cash-book mirror names filled in, the cash-book entries that
// mirror none re-expressed as ledger entries with their party resolved by the cash book's rule,
// and the expenses neither book holds; newest first. Rows go from the cells into the records.
// Throws SqliteError.
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QVariant>

#include <functional>

namespace tv {

class SqliteConnection;

namespace ledger_groups {
struct Parties;
}

namespace all_entries_rows {

struct Book {
    // Newest first; entries of one moment in the combined list's order.
    QList<TransactionModel> entries;
    // Id and name of every customer and supplier, archived ones too.
    QList<QPair<QString, QString>> customers;
    QList<QPair<QString, QString>> suppliers;
    // Whether the entries are the whole book, or only its newest stretch.
    bool whole = true;
};

Book read(SqliteConnection& c, const QString& businessId);
// The whole book's first entries, entry by entry, taken from the newest `count` rows of each
// table by their date indices: every entry newer than the oldest row a table's stretch ends on,
// so an entry of that moment in another table is never left out. At most `count` entries; fewer
// when many share the moment a stretch ends on; the whole book (`whole`) when it has no more.
// Its parties are all of them.
Book readNewest(SqliteConnection& c, const QString& businessId, int count);

// The table a listed entry comes from.
enum class EntryPart { ledger = 0, cash = 1, expense = 2 };
// One listed entry as the list makes it, and for a cash-book row the name keys its party was
// looked up by (PartyLedger::nameKey of its description's words, its category, its tag's name).
struct Entry {
    TransactionModel entry;
    EntryPart part;
    QStringList names;
};
// Every listed entry of the business with the parties given, in no set order; with `only` (an SQL
// list such as "(SELECT id FROM ...)" over onlyBinds) only the entries whose id it holds.
void eachEntry(SqliteConnection& c, const QString& businessId, const ledger_groups::Parties& parties, const QByteArray& only,
               const QVariantList& onlyBinds, const std::function<void(Entry)>& take);

} // namespace all_entries_rows
} // namespace tv
