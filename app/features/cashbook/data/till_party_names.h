#pragma once
// The customers' and suppliers' names the till's rows on show are named by, read for those rows
// only (never the parties' whole lists): each party a row names by id, and for each name an older
// row's note gives ("From Customer: Ali"), the first party of that name in its list's order (by
// name). Each list is in that order, as the party resolver reads a list. Runs on the caller's
// connection (the database worker's); throws SqliteError when the file cannot be read.
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace till_party_names {

// Id and name, in the list's order.
using Names = QList<QPair<QString, QString>>;

struct Read {
    Names customers{};
    Names suppliers{};
    bool operator==(const Read&) const = default;
};

Read forEntries(SqliteConnection& c, const QString& businessId, const QList<CashEntryModel>& entries);

} // namespace till_party_names
} // namespace tv
