#pragma once
// The read side of the voucher book on one connection: the register's list and the four books.
// Only approved vouchers count as booked; a cancelled voucher and the lines stored to reverse it
// never appear. Every period runs to the last moment of its end's calendar day. Throws
// SqliteError, or std::runtime_error for a row that does not read as its record.
#include "features/vouchers/models/voucher_book_rows.h"
#include "features/vouchers/models/voucher_filter.h"
#include "features/vouchers/models/voucher_model.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace voucher_books {

// Headers read at a time when lines are attached: one query per line table for each of them.
constexpr int kLinePage = 200;

// The business's vouchers newest first, each with its item lines, ledger lines (in storage
// order) and audit rows (oldest first).
QList<VoucherModel> vouchers(SqliteConnection& c, const QString& businessId, const VoucherFilter& filter);
// One row per account over the approved vouchers' lines dated up to asOf.
QList<TrialBalanceRow> trialBalance(SqliteConnection& c, const QString& businessId, const QDateTime& asOf);
// Every line of the day's vouchers that are not cancelled, drafts included, oldest first.
QList<DayBookRow> dayBook(SqliteConnection& c, const QString& businessId, QDate day);
// The lines on the cash accounts ("cash_in_hand", "cash_default") of approved vouchers in the period.
QList<VoucherBookLine> cashBook(SqliteConnection& c, const QString& businessId, const QDateTime& from, const QDateTime& to);
// The lines on bank accounts: an id of the business's bank accounts, or the bank the voucher
// names as its own account (a contra's destination as well).
QList<VoucherBookLine> bankBook(SqliteConnection& c, const QString& businessId, const QDateTime& from, const QDateTime& to);

} // namespace voucher_books
} // namespace tv
