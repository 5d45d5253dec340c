#pragma once
// A bank account's money read from the cash book in SQL on the database worker: the balances of
// every account in one pass, and one account's statement with its running balance, filtered,
// sorted and cut to a page there, so no screen holds the whole book.
//
// Which rows are an account's is bank_row_rule's. A row of any other direction than in or out
// moves no balance: it is counted and left out of both the balance and the statement.
#include "features/banks/services/bank_ledger.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

#include <optional>

namespace tv {

class SqliteConnection;

namespace bank_rows {

// What each account of the business shows; the opening balance is in the balance.
struct Figures {
    Money balance{};
    Money cashIn{};
    qint64 entries = 0;
    bool operator==(const Figures&) const = default;
};

struct Book {
    // Every listed account by id, those without entries included.
    QHash<QString, Figures> byAccount;
    // Rows of the accounts whose direction is neither in nor out: not counted anywhere.
    qint64 unknownDirection = 0;
    Money totalBalance() const;
    Money totalCashIn() const;
};

Book figures(SqliteConnection& c, const QString& businessId);

enum class StatementSort { newest, oldest, highest, lowest };

struct StatementQuery {
    // Matched against the note (or the category when there is no note) in any letter case, and
    // against the amount written with at least one decimal (1500 as "1500.0").
    QString search{};
    std::optional<QDate> from{};
    std::optional<QDate> to{};
    StatementSort sort = StatementSort::newest;
    // At most this many lines from `offset`; -1 for all of them.
    int limit = -1;
    int offset = 0;
    bool operator==(const StatementQuery&) const = default;
};

struct StatementPage {
    // Each with the balance after it in date order, whatever the sort.
    QList<BankStatementLine> lines;
    // The lines the filters leave, all pages together.
    qint64 matching = 0;
    // The account's balance over all its rows, the opening included.
    Money balance{};
    qint64 unknownDirection = 0;
    // The earliest and latest entry dates of the matching lines.
    std::optional<QDateTime> firstDate{};
    std::optional<QDateTime> lastDate{};
};

StatementPage statement(SqliteConnection& c, const QString& businessId, const QString& accountId, const StatementQuery& query);

} // namespace bank_rows

} // namespace tv
