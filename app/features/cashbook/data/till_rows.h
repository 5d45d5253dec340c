#pragma once
// The cash actually in the till, read by SQL over the books' indexed date columns, never the whole
// book in memory. Each movement counts once, by its direction:
//  - a row of `cash_entries` counts, unless it is a bank account's row (bank_row_rule);
//  - a party-ledger entry counts only when it was settled in cash and no cash row carries its id
//    (that row is the same money); entries by bank, cheque, online or other, opening balances and
//    the cash book's own bank movements never count;
//  - expense-book entries stay out.
// A ledger entry is shown as combined_cash_entries::fromLedger makes it. Days are local days, as
// the records read their dates. Every function runs on the caller's connection (the database
// worker's) and throws SqliteError when the file cannot be read.
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

class SqliteConnection;

namespace till_rows {

enum class EntryType { all, in, out };

struct Filter {
    EntryType type = EntryType::all;
    // Exact match of the shown category.
    std::optional<QString> category{};
    bool operator==(const Filter&) const = default;
};

struct Figures {
    Money cashInHand{};
    Money todayIn{};
    Money todayOut{};
    bool operator==(const Figures&) const = default;
};

struct Day {
    QDate day{};
    // Money in less money out of the day's rows that pass the filter.
    Money net{};
    // The cash in hand at the day's end over every till row, whatever the filter.
    Money closing{};
    // Money in less money out of all the day's rows, whatever the filter.
    Money tillNet{};
    bool operator==(const Day&) const = default;
};

Figures figures(SqliteConnection& c, const QString& businessId, const QDate& today);
// Newest first.
QList<CashEntryModel> latest(SqliteConnection& c, const QString& businessId, int count);
// Both days included; newest first (entry date, then creation time).
QList<CashEntryModel> between(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last,
                              const Filter& filter = {});
// One row per calendar day from `last` back to `first`, days without entries included. Any valid
// days may be asked, the last day a date can have included.
QList<Day> days(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last, const Filter& filter = {});
// The shown categories, non-empty, each once, in the order of their newest row.
QStringList categories(SqliteConnection& c, const QString& businessId);
// The day of the oldest till row; none for an empty till.
std::optional<QDate> firstDay(SqliteConnection& c, const QString& businessId);

} // namespace till_rows
} // namespace tv
