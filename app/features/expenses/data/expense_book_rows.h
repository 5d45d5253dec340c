#pragma once
// The expense book's SQL: each account's money in and out over a range in one pass, an account's
// all-time figures, and the entries of a range, read from the local table (rows waiting to be
// deleted left out). Direction by the type tag's rule (ExpenseEntryHelper), written once as SQL.
#include "core/utils/money.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;
struct ExpenseTotals;
struct ExpenseBookView;

namespace expense_book_rows {

// 1 when the entry of these columns is money in, else 0: a cash-in tag, then a cash-out tag
// (any letter case), then the categories that bring money in.
QByteArray cashIn(const QByteArray& description, const QByteArray& category);

// The first and last moment of the local month of `now`.
std::pair<QDateTime, QDateTime> monthOf(const QDateTime& now);

// Per account and in all, in the range (both ends included; an end that is none is open).
ExpenseBookView book(SqliteConnection& c, const QString& businessId, const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);
ExpenseTotals accountTotals(SqliteConnection& c, const QString& businessId, const QString& accountId);
// Newest expense date first, ties by id; every account's when accountId is none; from the
// offset-th on. A row that cannot be read is skipped; their count in *unreadable, and their places
// in the whole list in *unreadablePlaces (a stretch keeps them, so the rows after stay at theirs).
QList<ExpenseEntryModel> entries(SqliteConnection& c, const QString& businessId, const std::optional<QString>& accountId,
                                 const std::optional<QDateTime>& from, const std::optional<QDateTime>& to, int limit = -1,
                                 int* unreadable = nullptr, int offset = 0, QList<int>* unreadablePlaces = nullptr);
// How many rows entries() lists over the same range (unreadable ones included).
qsizetype entryCount(SqliteConnection& c, const QString& businessId, const std::optional<QString>& accountId,
                     const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);

} // namespace expense_book_rows
} // namespace tv
