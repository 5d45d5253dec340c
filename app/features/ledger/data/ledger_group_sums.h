#pragma once
// The sums of the book's groups (entries that share what decides their party), kept in the file:
// each entry's share is stored beside its group's sum, and the rows changed since the last read
// (the tables' triggers note them) are put right before the groups are read. A file with rows but
// no sums yet for the business has them worked out once. Throws SqliteError.
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <optional>

namespace tv {

class SqliteConnection;

namespace ledger_group_sums {

// Where a group's entries come from: the ledger, the cash book's own entries, the expenses.
enum class Part { ledger = 0, cash = 1, expense = 2 };

// The cells that decide a group's party (unused ones are null). A ledger group is keyed by its
// party as the combined list fills it in and its tag, and sums its signed amounts and what it adds
// to the money taken in; a cash-book group by the cells its party is resolved from with the
// parties of the moment, and sums its amounts.
using Key = std::array<QVariant, 7>;
// A group as read: its party's cells typed by part, its sums.
struct Group {
    Part part;
    // ledger: the customer, the supplier; cash: the party type and id; expense: none.
    std::optional<QString> first, second;
    // The tag's key (tv_party_tag) of every part.
    std::optional<QString> tag;
    // cash: whether the description is set (the note's tag then counts), the description's and
    // the category's whole-name keys when one of the names (else empty), whether money came in.
    bool described = false;
    QString descriptionName, categoryName;
    bool in = false;
    qint64 paisas = 0;
    qint64 cashIn = 0;
};

struct Groups {
    QList<Group> groups;
    // What the cash book's groups that name no party took in: no party columns, no tag, and no
    // description or category that is one of the names.
    qint64 unnamedCashIn = 0;
};
// Every group of the business, its sums current; names are the whole-name keys of its parties (the
// groups that name no party but by texts are decided by the names the file keeps, settled first). A
// file that takes no writes (the read-only stand-in of an unusable one) has them worked out in
// memory, every group listed; so has a read in a caller's transaction while another connection
// fills the sums.
Groups read(SqliteConnection& c, const QString& businessId, const QSet<QString>& names);

// The sums of the business made current: worked out from its rows the first time, else the rows
// changed since put right. read() does this first; a file its writer wants ready for the next
// read calls it itself. One connection of the process fills a business at a time: another waits
// for that fill, or in a caller's transaction leaves the sums to it.
void settle(SqliteConnection& c, const QString& businessId);

} // namespace ledger_group_sums
} // namespace tv
